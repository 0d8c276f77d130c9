/*
 * Tests WelcomeBrowser, the view that shows the welcome page. Navigate shows local files at once.
 * Web addresses are fetched in the background and end with a NavigateComplete signal whose second
 * argument tells whether the page was had. Any failure replaces the view with a fixed error text.
 * The tests also check which embedded files loadResource hands out, and, through WelcomeLinkAction
 * and emitted anchorClicked signals, where links lead. HttpTestServer serves the web pages and
 * TempAppFolder the local ones.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "DialogAnswers.h"
#include "HttpTestServer.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/WelcomeBrowser.h"

namespace {

// Compares against the plain text, so the checks do not depend on how the page's markup is kept.
bool shows(const WelcomeBrowser& b, const QString& text) { return b.toPlainText().contains(text); }

}  // namespace

TEST(WelcomeBrowser, ShowsLocalPagesAndSaysWhenOneIsMissing) {
  TempAppFolder app;
  WelcomeBrowser browser;
  browser.Navigate(app.file(QStringLiteral("wel.htm")));
  // The temporary app folder provides wel.htm containing this text.
  EXPECT_TRUE(shows(browser, QStringLiteral("local welcome page")));
  EXPECT_EQ(browser.LocationURL(), app.file(QStringLiteral("wel.htm")));

  browser.Navigate(app.file(QStringLiteral("nope.htm")));
  EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
  // A folder path is refused like a missing file.
  browser.Navigate(app.path());  // a folder is not a page
  EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
}

TEST(WelcomeBrowser, FetchesWebPagesWithoutBlocking) {
  HttpTestServer server;
  // A GB2312 page, as the publisher's server sends them: 欢迎
  server.route("/flash/wel.htm",
               {200, "text/html", "<html><head><meta charset=gb2312></head><body>\xBB\xB6\xD3\xAD remote</body></html>", 1000});
  WelcomeBrowser browser;
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  browser.Navigate(QString::fromStdString(server.url("/flash/wel.htm")), QStringLiteral("aaa"));
  // No answer yet and no signal yet show that Navigate returned before the fetch finished.
  EXPECT_EQ(server.answered("/flash/wel.htm"), 0);  // returned before the server answered
  EXPECT_TRUE(done.isEmpty());
  ASSERT_TRUE(done.wait(5000));
  // The second signal argument is true for a page that was had.
  EXPECT_TRUE(done.last().at(1).toBool());
  EXPECT_TRUE(shows(browser, QStringLiteral("欢迎 remote")));
}

// Three failing web pages: a 404 whose body must not be shown, an empty 200 answer, and a refused
// connection.
TEST(WelcomeBrowser, PagesThatCannotBeHadShowAnErrorText) {
  HttpTestServer server;
  server.route("/gone.htm", {404, "text/html", "<html><body>server says gone</body></html>"});
  server.route("/empty.htm", {200, "text/html", ""});
  // A port that refuses for sure: bound, never listening, held for the test.
  const int refusing = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(refusing, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(refusing, reinterpret_cast<sockaddr*>(&addr), &len);

  WelcomeBrowser browser;
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  for (const QString& address : {QString::fromStdString(server.url("/gone.htm")),
                                 QString::fromStdString(server.url("/empty.htm")),
                                 QStringLiteral("http://127.0.0.1:%1/flash/wel.htm").arg(ntohs(addr.sin_port))}) {
    SCOPED_TRACE(address.toStdString());
    // Putting other text in first makes the error text a result of this Navigate, not of the
    // previous address.
    browser.setHtml(QStringLiteral("before"));
    browser.Navigate(address);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(done.last().at(1).toBool());
    EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
  }
  ::close(refusing);
}

TEST(WelcomeBrowser, WebPagesGetNoLocalFilesLocalPagesGetTheirOwn) {
  TempAppFolder app;
  app.write(QStringLiteral("logo.png"), "not really a picture");
  WelcomeBrowser browser;
  browser.Navigate(app.file(QStringLiteral("wel.htm")));
  // A local page may load a file named relative to its own folder and gets the file's raw bytes.
  EXPECT_EQ(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png"))).toByteArray(),
            QByteArray("not really a picture"));
  // Outside the page's folder, or not a regular file: nothing.
  for (const char* elsewhere : {"file:///dev/zero", "file:///etc/passwd", "../x.png"}) {
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(QLatin1String(elsewhere))).isValid())
        << elsewhere;
  }

  // After a web page is shown, even a file in the app folder given by absolute URL is refused, as
  // is the page's own file image.
  HttpTestServer server;
  server.route("/wel.htm", {200, "text/html", "<html><body><img src='file:///dev/zero'>web</body></html>"});
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  browser.Navigate(QString::fromStdString(server.url("/wel.htm")));
  ASSERT_TRUE(done.wait(5000));
  EXPECT_TRUE(shows(browser, QStringLiteral("web")));
  EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(app.file(QStringLiteral("logo.png"))))
                   .isValid());
}

TEST(WelcomeBrowser, LinksOfWebPagesGoOnlyToTheBrowserAndOnlyOnTheWeb) {
  // local tells whether the link sits on a local page rather than a web page.
  const struct {
    const char* link;
    bool local;
    WelcomeLink action;
  } cases[] = {
      {"http://example.invalid/a.htm", false, WelcomeLink::OpenOnDesktop},
      {"HTTPS://example.invalid/", false, WelcomeLink::OpenOnDesktop},
      {"file:///etc/passwd", false, WelcomeLink::Ignore},
      {"file:///home/u/page.htm", false, WelcomeLink::Ignore},
      {"ftp://example.invalid/x", false, WelcomeLink::Ignore},
      {"mailto:someone@example.invalid", false, WelcomeLink::Ignore},
      {"javascript:alert(1)", false, WelcomeLink::Ignore},
      {"smb://host/share", false, WelcomeLink::Ignore},
      {"file:///opt/tevora/more.htm", true, WelcomeLink::ShowInView},
      {"http://example.invalid/", true, WelcomeLink::OpenOnDesktop},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WelcomeLinkAction(QUrl(QLatin1String(c.link)), c.local), c.action) << c.link << " " << c.local;
  }

  // Wired so in the view: a web page's file link changes nothing and goes
  // nowhere; its web link goes to the desktop.
  TempAppFolder app;
  HttpTestServer server;
  server.route("/wel.htm", {200, "text/html", "<html><body><a href='file:///etc/passwd'>x</a></body></html>"});
  WelcomeBrowser browser;
  // DialogAnswers records the addresses handed to the desktop instead of opening them.
  DialogAnswers dialogs;  // what is handed to the desktop
  const QList<QUrl>& handed = dialogs.desktopOpens;
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  const QString page = QString::fromStdString(server.url("/wel.htm"));
  browser.Navigate(page);
  ASSERT_TRUE(done.wait(5000));
  // The file link is ignored. The relative link resolves against the page's address to /other.htm
  // on the same server and goes to the desktop, so the view's location stays the page.
  emit browser.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  emit browser.anchorClicked(QUrl(QStringLiteral("other.htm")));  // relative: another web page
  EXPECT_EQ(browser.LocationURL(), page);
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed[0], QUrl(QString::fromStdString(server.url("/other.htm"))));

  // A local page's link to a local page shows it here.
  app.write(QStringLiteral("more.htm"), "<html><body>more</body></html>");
  // A local page's relative link resolves in the page's folder and is shown in the view; nothing
  // more goes to the desktop.
  browser.Navigate(app.file(QStringLiteral("wel.htm")));
  emit browser.anchorClicked(QUrl(QStringLiteral("more.htm")));
  EXPECT_EQ(browser.LocationURL(), app.file(QStringLiteral("more.htm")));
  EXPECT_EQ(handed.size(), 1);
}

