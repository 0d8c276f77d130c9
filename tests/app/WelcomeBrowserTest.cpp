#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "HttpTestServer.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/WelcomeBrowser.h"

namespace {

bool shows(const WelcomeBrowser& b, const QString& text) { return b.toPlainText().contains(text); }

}  // namespace

TEST(WelcomeBrowser, ShowsLocalPagesAndSaysWhenOneIsMissing) {
  TempAppFolder app;
  WelcomeBrowser browser;
  browser.Navigate(app.file(QStringLiteral("wel.htm")));
  EXPECT_TRUE(shows(browser, QStringLiteral("local welcome page")));
  EXPECT_EQ(browser.LocationURL(), app.file(QStringLiteral("wel.htm")));

  browser.Navigate(app.file(QStringLiteral("nope.htm")));
  EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
  browser.Navigate(app.path());  // a folder is not a page
  EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
}

TEST(WelcomeBrowser, FetchesWebPagesWithoutBlocking) {
  HttpTestServer server;
  // A GB2312 page, as the publisher's server sends them: 欢迎
  server.route("/flash/wel.htm",
               {200, "text/html", "<html><head><meta charset=gb2312></head><body>\xBB\xB6\xD3\xAD remote</body></html>", 200});
  server.route("/gone.htm", {404, "text/html", "<html><body>server says gone</body></html>"});
  WelcomeBrowser browser;
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  browser.Navigate(QString::fromStdString(server.url("/flash/wel.htm")), QStringLiteral("aaa"));
  EXPECT_TRUE(done.isEmpty());  // returned before the server answered
  ASSERT_TRUE(done.wait(5000));
  EXPECT_TRUE(shows(browser, QStringLiteral("欢迎 remote")));

  browser.Navigate(QString::fromStdString(server.url("/gone.htm")));
  ASSERT_TRUE(done.wait(5000));
  EXPECT_TRUE(shows(browser, QStringLiteral("server says gone")));  // the server's own page
}

TEST(WelcomeBrowser, UnreachablePageShowsAnErrorText) {
  int closedPort;
  {
    HttpTestServer gone;
    closedPort = gone.port();
  }
  WelcomeBrowser browser;
  QSignalSpy done(&browser, &WelcomeBrowser::NavigateComplete);
  browser.Navigate(QStringLiteral("http://127.0.0.1:%1/flash/wel.htm").arg(closedPort));
  ASSERT_TRUE(done.wait(5000));
  EXPECT_FALSE(done.last().at(1).toBool());
  EXPECT_TRUE(shows(browser, QStringLiteral("无法显示此网页")));
}
