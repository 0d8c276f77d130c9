/*
 * Supplies the four outside hosts. Each starts as a built-in default and is replaced by the value
 * from an INI file only when IsUsableHost accepts it after trimming. IsUsableHost is a single
 * left-to-right scan: a bracketed address or a name, then an optional port.
 */
#include "settings/Endpoints.h"

#include <QSettings>

#include "settings/ApplicationFolder.h"

namespace settings {

Endpoints Endpoints::defaults() {
  return {QStringLiteral("www.tevoraflash.com"), QStringLiteral("mp3.baidu.com"),
          QStringLiteral("220.181.112.244"), QStringLiteral("www.baidu.com")};
}

bool IsWebAddress(const QString& address) {
  return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

namespace {

bool isAsciiLetterOrDigit(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

// A name of letters, digits, dots and hyphens that begins and ends with a
// letter or digit, or an address in brackets; then perhaps a colon and one
// to five digits. A plain scan: it runs at start-up.
bool IsUsableHost(const QString& host) {
  const qsizetype n = host.size();
  qsizetype i = 0;
  if (n > 0 && host[0] == u'[') {
    i = 1;
    while (i < n && (isHexDigit(host[i]) || host[i] == u':' || host[i] == u'.')) ++i;
    // "[]" fails with i == 1, and "[::1" fails with i == n because it never closes.
    if (i == 1 || i == n || host[i] != u']') return false;
    ++i;
  } else {
    while (i < n && (isAsciiLetterOrDigit(host[i]) || host[i] == u'.' || host[i] == u'-')) ++i;
    // An empty string fails with i == 0. "-a.b" and "a.b-" fail on their first or last character.
    if (i == 0 || !isAsciiLetterOrDigit(host[0]) || !isAsciiLetterOrDigit(host[i - 1])) return false;
  }
  if (i == n) return true;
  if (host[i] != u':') return false;
  const qsizetype port = n - i - 1;
  // Counts the characters after the colon: "host:" gives 0 and "host:123456" gives 6, and both are
  // rejected.
  if (port < 1 || port > 5) return false;
  for (++i; i < n; ++i) {
    if (host[i] < u'0' || host[i] > u'9') return false;
  }
  return true;
}

Endpoints Endpoints::loadFrom(const QString& path) {
  Endpoints e = defaults();
  const QSettings file(path, QSettings::IniFormat);
  auto take = [&](const char* key, QString& field) {
    const QString value = file.value(QLatin1String(key)).toString().trimmed();
    // A missing key reads as empty text, which IsUsableHost rejects, so the default stays.
    if (IsUsableHost(value)) field = value;
  };
  take("welcome/host", e.welcomeHost);
  take("search/host", e.searchHost);
  take("search/linkserver", e.linkServer);
  take("websearch/host", e.webSearchHost);
  return e;
}

Endpoints Endpoints::load() { return loadFrom(InApplicationFolder(QStringLiteral("endpoints.ini"))); }

}  // namespace settings
