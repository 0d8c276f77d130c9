#include "settings/Endpoints.h"

#include <QRegularExpression>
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

bool IsUsableHost(const QString& host) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::\d{1,5})?$)"));
  return pattern.match(host).hasMatch();
}

Endpoints Endpoints::loadFrom(const QString& path) {
  Endpoints e = defaults();
  const QSettings file(path, QSettings::IniFormat);
  auto take = [&](const char* key, QString& field) {
    const QString value = file.value(QLatin1String(key)).toString().trimmed();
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
