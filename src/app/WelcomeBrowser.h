#pragma once

#include <QTextBrowser>
#include <QVariant>
#include <memory>

#include "library/WebAccess.h"

// What a click on a link of a welcome page does. Links of a page that came
// over the network open in the desktop's browser when they are http or
// https and do nothing otherwise (a web page must not reach local files or
// other programs); links of a local page to local pages show them in the
// view, the others go to the desktop.
enum class WelcomeLink { Ignore, ShowInView, OpenOnDesktop };
WelcomeLink WelcomeLinkAction(const QUrl& target, bool pageIsLocal);

// The welcome-page view: shows a local HTML file or an http page. Web pages
// are fetched in the background; a page that cannot be had shows a short
// error text instead. Links open in the desktop's web browser.
class WelcomeBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit WelcomeBrowser(QWidget* parent = nullptr);
  ~WelcomeBrowser() override;

  // Shows the page at `address`: an "http://" or "https://" address, a
  // "file://" URL or a local path. `flags` is accepted and not used.
  void Navigate(const QString& address, const QVariant& flags = {});

  // The address of the page on show (or being fetched).
  QString LocationURL() const { return location_; }

  // Pictures and style sheets of a page: a web page gets none but data:
  // URLs (fetching more would block the window); a local page gets regular
  // files of a sane size from its own folder.
  QVariant loadResource(int type, const QUrl& name) override;

 signals:
  // The page for `address` is on show, or its error text is.
  void NavigateComplete(const QString& address, bool ok);

 private:
  void showPage(const QByteArray& html, const QString& contentType, const QUrl& base);
  void showError(const QString& address);
  void onReplyFinished();
  void onAnchor(const QUrl& url);

  QString location_;
  QString localFolder_;  // folder of the local page on show, "" for a web page
  std::unique_ptr<library::WebAccess> web_;  // made on the first web page
  std::unique_ptr<library::WebReply> reply_;
};
