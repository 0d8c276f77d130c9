#include "app/WelcomeBrowser.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

#include "settings/AnsiCodec.h"

namespace {

constexpr qint64 kMaxPageBytes = 4 << 20;
constexpr int kTimeoutMs = 20'000;

bool isWebAddress(const QString& address) {
  return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Page bytes to text: the charset the server or the page names, UTF-8 when it
// decodes cleanly, else the Chinese code page the publisher's pages use.
QString decodePage(const QByteArray& html, const QString& contentType) {
  const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    const QString name = contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed().remove(QLatin1Char('"'));
    QStringDecoder named(name.toLatin1().constData());
    if (named.isValid()) return named.decode(html);
    if (name.startsWith(QLatin1String("gb"), Qt::CaseInsensitive)) return settings::fromAnsi(html);
  }
  QStringDecoder fromHtml = QStringDecoder::decoderForHtml(html);
  if (fromHtml.isValid()) {
    QString text = fromHtml.decode(html);
    if (!fromHtml.hasError()) return text;
  }
  return settings::fromAnsi(html);
}

}  // namespace

WelcomeBrowser::WelcomeBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setAccessibleName(QStringLiteral("欢迎页"));
  connect(this, &QTextBrowser::anchorClicked, this, &WelcomeBrowser::onAnchor);
}

WelcomeBrowser::~WelcomeBrowser() {
  if (reply_) reply_->abort();
}

void WelcomeBrowser::Navigate(const QString& address, const QVariant&) {
  if (reply_) {
    QNetworkReply* old = reply_;
    reply_ = nullptr;
    old->abort();
  }
  location_ = address;

  if (isWebAddress(address)) {
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(address, QUrl::TolerantMode)};
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
      if (received > kMaxPageBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    return;
  }

  const QString path = address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)
                           ? QUrl(address).toLocalFile()
                           : address;
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile() || info.size() > kMaxPageBytes || !file.open(QIODevice::ReadOnly)) {
    showError(address);
    return;
  }
  showPage(file.readAll(), QString(), QUrl::fromLocalFile(info.absoluteFilePath()));
  emit NavigateComplete(address, true);
}

void WelcomeBrowser::onReplyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != reply_) return;  // replaced by a newer navigation
  reply_ = nullptr;
  // A server's own error page is a page too; only no answer at all is an error.
  const QByteArray body = reply->read(kMaxPageBytes);
  const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  if (!answered || body.isEmpty()) {
    showError(location_);
    return;
  }
  showPage(body, reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->url());
  emit NavigateComplete(location_, true);
}

void WelcomeBrowser::showPage(const QByteArray& html, const QString& contentType, const QUrl& base) {
  document()->setBaseUrl(base);
  setHtml(decodePage(html, contentType));
}

void WelcomeBrowser::showError(const QString& address) {
  document()->setBaseUrl(QUrl());
  setHtml(QStringLiteral("<p style='color:#666'>无法显示此网页。</p><p style='color:#999'>%1</p>")
              .arg(address.toHtmlEscaped()));
  emit NavigateComplete(address, false);
}

void WelcomeBrowser::onAnchor(const QUrl& url) {
  // Local pages stay in the view; anything else belongs in a real browser.
  const QUrl target = document()->baseUrl().resolved(url);
  const QString name = target.fileName().toLower();
  if (target.isLocalFile() && (name.endsWith(QLatin1String(".htm")) || name.endsWith(QLatin1String(".html")))) {
    Navigate(target.toLocalFile());
  } else {
    QDesktopServices::openUrl(target);
  }
}
