/*
 * Drives the main window's search page against a local HTTP test server. Each test has
 * endpoints.ini point the search and link hosts at that server, builds a frmMain and types or
 * clicks as a user would. It then waits until Command1 is enabled again before checking three
 * things: the listed entries, the requests the server logged, and the messages DialogAnswers
 * caught. Members are built in declaration order, so the server already has its host when the
 * fixture's constructor writes the file.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "DialogAnswers.h"
#include "HttpTestServer.h"
#include "SearchPages.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/TabStrip.h"
#include "app/frmMain.h"
#include "playback/FlashPlayer.h"

using namespace std::chrono_literals;

namespace {

class SearchPageTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  TempAppFolder app;
  DialogAnswers dialogs;

  SearchPageTest() {
    const QByteArray host = QByteArray::fromStdString(server.host());
    // The welcome host is kept away from the test server, and the websearch host is a fixed name
    // that the web-search test checks for in the opened address.
    app.write(QStringLiteral("endpoints.ini"), "[welcome]\nhost=127.0.0.1:9\n[search]\nhost=" + host + "\nlinkserver=" +
                                                   host + "\n[websearch]\nhost=www.example.com\n");
  }
  // Routes the server's search answers through ServeSearch with count results; delayMs is set only
  // by the slow-search tests.
  void results(int count, int delayMs = 0) { ServeSearch(server, count, delayMs); }
  // Collects the texts of ListView1 in row order, so comparisons also check the order of the
  // results.
  static QStringList entries(const frmMain& w) {
    QStringList names;
    for (int i = 0; i < w.ListView1->count(); ++i) names.append(w.ListView1->item(i)->text());
    return names;
  }
  // As a person does: the keyword box is reached on the search page.
  static void showSearchPage(frmMain& w) { w.TabStrip1->setCurrentIndex(1); }
  // Command1 is disabled while a search runs, so its return to enabled marks the end; the wait
  // gives up after 20000 ms. A fatal assertion here ends only this helper, not the calling test.
  static void finish(frmMain& w) { ASSERT_TRUE(waitFor([&] { return w.Command1->isEnabled(); }, 20000)); }
};

}  // namespace

// Return in the combo's line edit must start the same search as the search button.
TEST_F(SearchPageTest, EnterSearchesAndAClickPlaysTheResult) {
  results(3);
  frmMain w(QString{});
  w.show();
  showSearchPage(w);
  w.Combo1->setEditText(QStringLiteral("周杰伦"));
  QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Return);  // as "搜" does
  finish(w);
  EXPECT_EQ(entries(w), (QStringList{"影片0", "影片1", "影片2"}));
  // The keyword reached the service as GBK bytes.
  const std::vector<std::string> asked = server.requests();
  // The whole request path must match, including the empty lf and rn parameters and the fixed lm
  // value.
  EXPECT_NE(std::find(asked.begin(), asked.end(),
                      "/m?f=ms&tn=baidump3&ct=134217728&lf=&rn=&word=%D6%DC%BD%DC%C2%D7&lm=6"),
            asked.end());
  QListWidgetItem* second = w.ListView1->item(1);
  // Clicks the centre of the second row's rectangle, so the movie loaded must be the one of row 1.
  QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, w.ListView1->visualItemRect(second).center());
  EXPECT_EQ(w.sf1->Movie(), QStringLiteral("http://m/1.swf"));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The empty keyword case must show a message before any request is sent; later steps reuse the
// same window.
TEST_F(SearchPageTest, MessagesForNoKeywordAndNoService) {
  results(2);
  frmMain w(QString{});
  showSearchPage(w);
  w.Command1->click();  // no keyword: a message, nothing asked
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], qMakePair(QStringLiteral("提示！"), QStringLiteral("请输入关键词！")));
  EXPECT_TRUE(server.requests().empty());

  // A single space is not trimmed away: it is sent as a keyword and yields the two served results.
  w.Combo1->setEditText(QStringLiteral(" "));  // blanks are a keyword
  w.Command1->click();
  finish(w);
  EXPECT_EQ(w.ListView1->count(), 2);

  // Rerouting to a 500 answer with an empty body makes the next search fail with the network
  // message.
  server.route("/m", {500, "text/html", ""});  // an answer without a page: no service
  w.Command1->click();
  finish(w);
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_EQ(dialogs.messages[1],
            qMakePair(QStringLiteral("提示！"), QStringLiteral("查询出错，不能访问网络,请检查是否已联网！")));
  EXPECT_EQ(w.ListView1->count(), 2);  // the old results stay
}

// Thirty results held back 250 ms each make a search long enough to watch and cancel.
TEST_F(SearchPageTest, ASlowSearchShowsItsProgressAndCanBeStopped) {
  results(30, 250);
  frmMain w(QString{});
  w.show();
  showSearchPage(w);
  w.Combo1->setEditText(QStringLiteral("x"));
  w.Command1->click();
  EXPECT_FALSE(w.Command1->isEnabled());  // one search at a time
  EXPECT_TRUE(w.searchProgress->isVisible());
  EXPECT_TRUE(w.searchCancel->isVisible());
  // Results arrive a few at a time, so at least six entries show while the search is still
  // running.
  ASSERT_TRUE(waitFor([&] { return w.ListView1->count() >= 6; }));
  EXPECT_GT(w.searchProgress->value(), 0);
  // Cancelling re-enables Command1 and hides the progress bar at once, without waiting for the
  // server.
  w.searchCancel->click();
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_FALSE(w.searchProgress->isVisible());
  const int kept = w.ListView1->count();
  // Waiting longer than two result delays shows that no entries are added after the cancel.
  QTest::qWait(600);
  EXPECT_EQ(w.ListView1->count(), kept);
  EXPECT_LT(kept, 30);
}

// With no keyword the web-search button opens nothing. A keyword with spaces, quotes and a
// semicolon must come back unchanged when the wd query item is fully decoded.
TEST_F(SearchPageTest, BaiduOpensTheWebSearchOnlyWithAKeyword) {
  frmMain w(QString{});
  showSearchPage(w);
  w.Command5->click();
  EXPECT_TRUE(dialogs.desktopOpens.isEmpty());
  w.Combo1->setEditText(QStringLiteral("动画 \"x\"; rm"));
  w.Command5->click();
  ASSERT_EQ(dialogs.desktopOpens.size(), 1);
  const QUrl url = dialogs.desktopOpens.first();
  EXPECT_EQ(url.host(), QStringLiteral("www.example.com"));
  EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("wd"), QUrl::FullyDecoded), QStringLiteral("动画 \"x\"; rm"));
}

TEST_F(SearchPageTest, TheKeywordIsWhatWasTypedAndOneSearchRunsAtATime) {
  // One stored keyword fills the combo's list but must not become its edit text.
  app.write(QStringLiteral("setting.ini"), "[songer]\nsongercount=1\ns1=flash\n");
  results(6, 200);
  frmMain w(QString{});
  w.show();
  showSearchPage(w);
  ASSERT_EQ(w.Combo1->count(), 1);
  EXPECT_EQ(w.Combo1->currentText(), QString());  // offered, not typed in
  QTest::keyClicks(w.Combo1->lineEdit(), QStringLiteral("f"));  // a stored keyword begins so
  QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Return);
  // The second Return and the click arrive while the first search runs, so each must be dropped
  // rather than queued.
  QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Return);  // while it runs: nothing
  w.Command1->click();
  finish(w);
  EXPECT_EQ(server.count("/m?f=ms&tn=baidump3&ct=134217728&lf=&rn=&word=f&lm=6"), 1);
  int searches = 0;
  // rfind with position 0 is a prefix test, counting every request to the search path.
  for (const std::string& r : server.requests()) searches += r.rfind("/m?", 0) == 0;
  EXPECT_EQ(searches, 1);

  // A cancel, then at once a new search: it runs whole.
  w.Command1->click();
  w.searchCancel->click();
  w.Command1->click();
  finish(w);
  EXPECT_EQ(w.ListView1->count(), 6);
}
