/*
 * Shows welcome pages in a read-only rich-text view. Navigate either reads a local file at once or
 * starts a background fetch whose finished callback lands in onReplyFinished. Both paths end in
 * showPage or showError, and each is followed by a NavigateComplete signal. showPage records
 * through localFolder_ whether the page is local, and loadResource and onAnchor read that field to
 * decide which resources load and what a clicked link does.
 */
#include "app/WelcomeBrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "settings/AnsiCodec.h"
#include "settings/Endpoints.h"
#include "ui/StandardDialogs.h"

namespace {

// 4 << 20 is 4,194,304 bytes (4 MiB): the cap on a local page, on a fetched body and on each
// resource file.
constexpr qint64 kMaxPageBytes = 4 << 20;
constexpr int kTimeoutMs = 20'000;

// Page bytes to text: the charset the server or the page names, UTF-8 when it
// decodes cleanly, else the Chinese code page the publisher's pages use.
QString decodePage(const QByteArray& html, const QString& contentType) {
  const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    // Takes the text after "charset=" up to the next ';', without spaces or quotes: "text/html;
    // charset=\"GBK\"" gives GBK.
    const QString name = contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed().remove(QLatin1Char('"'));
    QStringDecoder named(name.toLatin1().constData());
    // A charset Qt knows is used as named, with no check for decoding errors.
    if (named.isValid()) return named.decode(html);
    if (name.startsWith(QLatin1String("gb"), Qt::CaseInsensitive)) return settings::fromAnsi(html);
  }
  QStringDecoder fromHtml = QStringDecoder::decoderForHtml(html);
  if (fromHtml.isValid()) {
    QString text = fromHtml.decode(html);
    // A decode with errors falls through to the code page below.
    if (!fromHtml.hasError()) return text;
  }
  return settings::fromAnsi(html);
}

}  // namespace

WelcomeLink WelcomeLinkAction(const QUrl& target, bool pageIsLocal) {
  const QString scheme = target.scheme().toLower();
  if (!pageIsLocal) {
    // Only web links leave a web page; file:, mailto: and every other scheme are dropped.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? WelcomeLink::OpenOnDesktop
                                                                                : WelcomeLink::Ignore;
  }
  const QString name = target.fileName().toLower();
  // The name is lowercased, so "Intro.HTM" shows in the view; any other local file, or any other
  // scheme, goes to the desktop.
  if (target.isLocalFile() && (name.endsWith(QLatin1String(".htm")) || name.endsWith(QLatin1String(".html")))) {
    return WelcomeLink::ShowInView;
  }
  return WelcomeLink::OpenOnDesktop;
}

WelcomeBrowser::WelcomeBrowser(QWidget* parent) : QTextBrowser(parent) {
  // The view follows no link itself; every click goes through onAnchor.
  setOpenLinks(false);
  setAccessibleName(QStringLiteral("欢迎页"));
  connect(this, &QTextBrowser::anchorClicked, this, &WelcomeBrowser::onAnchor);
}

WelcomeBrowser::~WelcomeBrowser() = default;

void WelcomeBrowser::Navigate(const QString& address, const QVariant&) {
  reply_.reset();  // a page still coming is not wanted any more
  location_ = address;

  if (settings::IsWebAddress(address)) {
    // Made once and kept for later web pages; if making it fails, the next web address tries
    // again.
    if (!web_) web_ = library::NewWebAccess();
    if (!web_) {
      showError(address);
      return;
    }
    reply_ = web_->get(QUrl(address, QUrl::TolerantMode), kTimeoutMs,
                       {.progress =
                            [this](qint64 received) {
                              // A download past the cap is aborted.
                              if (received > kMaxPageBytes) reply_->abort();
                            },
                        .finished = [this] { onReplyFinished(); }});
    return;
  }

  const QString path = address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)
                           ? QUrl(address).toLocalFile()
                           : address;
  const QFileInfo info(path);
  QFile file(path);
  // A missing file, a folder, a page over the cap and a file that will not open all show the error
  // text.
  if (!info.isFile() || info.size() > kMaxPageBytes || !file.open(QIODevice::ReadOnly)) {
    showError(address);
    return;
  }
  showPage(file.readAll(), QString(), QUrl::fromLocalFile(info.absoluteFilePath()));
  emit NavigateComplete(address, true);
}

void WelcomeBrowser::onReplyFinished() {
  // Moving the reply out leaves reply_ empty before the page is shown; the reply is destroyed when
  // the method returns.
  const std::unique_ptr<library::WebReply> reply = std::move(reply_);
  // No answer, an error status or an empty page: the page cannot be had.
  const QByteArray body = reply->read(kMaxPageBytes);
  const library::WebAnswer answer = reply->answer();
  if (answer.status == 0 || answer.status >= 400 || body.isEmpty()) {
    showError(location_);
    return;
  }
  showPage(body, answer.contentType, answer.url);
  emit NavigateComplete(location_, true);
}

void WelcomeBrowser::showPage(const QByteArray& html, const QString& contentType, const QUrl& base) {
  // An empty localFolder_ marks a web page for loadResource and onAnchor; a local page's folder is
  // canonical so that loadResource can compare canonical paths against it.
  localFolder_ = base.isLocalFile() ? QFileInfo(base.toLocalFile()).canonicalPath() : QString();
  // The base URL is set before setHtml so that relative links and resources of the new page
  // resolve against it.
  document()->setBaseUrl(base);
  setHtml(decodePage(html, contentType));
}

void WelcomeBrowser::showError(const QString& address) {
  // The error text counts as a web page: it gets no resources, and only http or https links open.
  localFolder_.clear();
  document()->setBaseUrl(QUrl());
  // The address is escaped so that it shows as text, not markup.
  setHtml(QStringLiteral("<p style='color:#666'>无法显示此网页。</p><p style='color:#999'>%1</p>")
              .arg(address.toHtmlEscaped()));
  emit NavigateComplete(address, false);
}

QVariant WelcomeBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("data")) return QTextBrowser::loadResource(type, name);
  if (localFolder_.isEmpty()) return {};
  const QUrl resolved = document()->baseUrl().resolved(name);
  if (!resolved.isLocalFile()) return {};
  const QFileInfo info(resolved.toLocalFile());
  // The trailing slash keeps a folder "/pages" from matching a file under "/pages2"; canonical
  // paths also turn away ".." and links that lead outside the folder.
  const QString folder = localFolder_ + QLatin1Char('/');
  if (!info.isFile() || info.size() > kMaxPageBytes || !info.canonicalFilePath().startsWith(folder)) return {};
  QFile file(info.canonicalFilePath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kMaxPageBytes);
}

void WelcomeBrowser::onAnchor(const QUrl& url) {
  // Relative links resolve against the page's base; after an error page that base is empty.
  const QUrl target = document()->baseUrl().resolved(url);
  switch (WelcomeLinkAction(target, !localFolder_.isEmpty())) {
    // Passed as a path, so Navigate reads it as a local file.
    case WelcomeLink::ShowInView: Navigate(target.toLocalFile()); break;
    case WelcomeLink::OpenOnDesktop: ui::OpenOnDesktop(target); break;
    case WelcomeLink::Ignore: break;
  }
}
