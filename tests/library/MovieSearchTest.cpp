/*
 * Tests the movie search, first its pieces on their own (SearchQueryAddress, ResultLinks,
 * ReadDetailPage, WebSearchAddress), then MovieSearch end to end against a local HTTP server. The
 * fixture serves a result page at /m whose links point back at the same server, and each linked
 * detail page yields at most one FoundMovie. start() fetches the result page and follows up to
 * thirty links, at most kParallel at a time. It emits found in link order, progress as links
 * settle, and finished or failed, and the tests wait for isRunning() to turn false.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>

#include "HttpTestServer.h"
#include "SearchPages.h"
#include "WaitFor.h"
#include "library/MovieSearch.h"
#include "settings/AnsiCodec.h"

using library::FoundMovie;
using library::MovieSearch;
using namespace std::chrono_literals;

namespace {




// Members initialise in declaration order: server must be up before host reads its address, and
// host must be set before search is built from it.
class MovieSearchTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  const QString host = QString::fromStdString(server.host());
  // Both MovieSearch hosts are the test server, so the result page and every detail page it links
  // to come from the same place.
  MovieSearch search{host, host};
  std::vector<FoundMovie> movies;
  bool failed = false;

  MovieSearchTest() {
    QObject::connect(&search, &MovieSearch::found, [this](const FoundMovie& m) { movies.push_back(m); });
    QObject::connect(&search, &MovieSearch::failed, [this] { failed = true; });
  }
  // A result page linking to the given detail paths, in order.
  void resultPage(const std::vector<std::string>& paths) {
    std::string page = "<html>";
    // Each link starts with server.host(), the prefix ResultLinks keeps links by.
    for (const std::string& p : paths) page += "<a href=\"" + server.host() + p + "\">x</a>\n";
    // /m is the path SearchQueryAddress builds, so the search's first request lands on this page.
    server.route("/m", {200, "text/html", page + "</html>"});
  }
  void run(const QString& keyword = QStringLiteral("flash")) {
    search.start(keyword);
    // Waits up to 20 seconds for the run to end; a timeout fails the assertion but only returns
    // from this helper.
    ASSERT_TRUE(waitFor([&] { return !search.isRunning(); }, 20000));
  }
  QStringList names() const {
    QStringList n;
    for (const FoundMovie& m : movies) n.append(m.name);
    return n;
  }
};

}  // namespace

TEST(MovieSearchPieces, QueryAddressSendsTheKeywordAsGbkBytes) {
  EXPECT_EQ(library::SearchQueryAddress(QStringLiteral("mp3.example"), QStringLiteral("周杰伦")),
            QStringLiteral("http://mp3.example/m?f=ms&tn=baidump3&ct=134217728&lf=&rn=&word=%D6%DC%BD%DC%C2%D7&lm=6"));
  // Spaces and the ampersand are percent-encoded too, so the keyword stays one word= value and
  // cannot add a query parameter.
  EXPECT_EQ(library::SearchQueryAddress(QStringLiteral("h"), QStringLiteral(" a b&c ")),
            QStringLiteral("http://h/m?f=ms&tn=baidump3&ct=134217728&lf=&rn=&word=%20a%20b%26c%20&lm=6"));
}

TEST(MovieSearchPieces, PatternsCutLinksAddressesAndNames) {
  // The host is matched literally: the link with an x in place of its first dot is dropped, the
  // upper-case A HREF is kept, a newline inside the quotes stays part of the link, and a repeated
  // link appears twice.
  const QString page = QStringLiteral(
      "<a href=\"220.181.112.244/a?x=1\">one</a> <A HREF=\"220.181.112.244/b\n?y\">two</A> "
      "<a href=\"220x181.112.244/not\">dots are dots</a> <a href=\"220.181.112.244/a?x=1\">again</a>");
  EXPECT_EQ(library::ResultLinks(page, QStringLiteral("220.181.112.244")),
            (QStringList{"220.181.112.244/a?x=1", "220.181.112.244/b\n?y", "220.181.112.244/a?x=1"}));

  struct Case {
    const char* name;
    QString page;
    std::optional<FoundMovie> expected;
  } cases[] = {
      {"a movie", QStringLiteral("<a href=\"HTTP://m.example/1.swf\">x</a>歌曲名：<A class=\"t\">青花瓷.swf</a>"),
       FoundMovie{QStringLiteral("青花瓷"), QStringLiteral("HTTP://m.example/1.swf")}},
      {"a name of exactly four characters", QStringLiteral("\"http://m/2.swf\" 歌曲名：<a x=\"y\">abcd<"),
       FoundMovie{QString(), QStringLiteral("http://m/2.swf")}},
      {"a name shorter than four", QStringLiteral("\"http://m/3.swf\" 歌曲名：<a x=\"y\">abc<"), std::nullopt},
      {"no address", QStringLiteral("歌曲名：<a x=\"y\">name.swf<"), std::nullopt},
      {"no title", QStringLiteral("\"http://m/4.swf\""), std::nullopt},
      {"an ASCII colon is not the label's", QStringLiteral("\"http://m/5.swf\" 歌曲名:<a x=\"y\">name.swf<"), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<FoundMovie> got = library::ReadDetailPage(c.page);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->name, c.expected->name) << c.name;
      EXPECT_EQ(got->address, c.expected->address) << c.name;
    }
  }
}

TEST(MovieSearchPieces, WebSearchKeepsTheKeywordWhole) {
  // The second keyword carries quotes, an ampersand, a plus, a semicolon and a command-like text;
  // fully decoded, each must come back unchanged.
  for (const QString& keyword : {QStringLiteral("周杰伦"), QStringLiteral("a \"b\" & c+d; $(rm -rf x)")}) {
    const QUrl url = library::WebSearchAddress(QStringLiteral("www.example"), keyword);
    EXPECT_EQ(url.host(), QStringLiteral("www.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/s"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("wd"), QUrl::FullyDecoded), keyword);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cl")), QStringLiteral("3"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("tn")), QStringLiteral("rad998"));
  }
}

TEST_F(MovieSearchTest, FollowsTheFirstThirtyLinksAndKeepsTheirOrder) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    const std::string path = "/d" + std::to_string(i);
    paths.push_back(path);
    HttpTestServer::Response detail{200, "text/html",
                                    DetailPage(QStringLiteral("http://m/%1.swf").arg(i), QStringLiteral("片%1.swf").arg(i))};
    // Delays are i*37 mod 90: link 1 waits 37 ms, link 2 74 ms, link 3 only 21 ms, so link 3
    // answers first and found must still come in link order.
    detail.delayMs = (i * 37) % 90;  // answers come back out of order
    server.route(path, detail);
  }
  resultPage(paths);
  run();
  // Each of the first thirty detail pages is asked for exactly once; links 30 to 39 never are.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(server.count("/d" + std::to_string(i)), i < 30 ? 1 : 0) << i;
  ASSERT_EQ(movies.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(movies[i].name, QStringLiteral("片%1").arg(i));
    EXPECT_EQ(movies[i].address, QStringLiteral("http://m/%1.swf").arg(i));
  }
}

TEST_F(MovieSearchTest, PagesWithoutAMovieArePassedOverButCount) {
  server.route("/movie", {200, "text/html", DetailPage(QStringLiteral("http://m/a.swf"), QStringLiteral("甲片.swf"))});
  server.route("/empty", {200, "text/html", ""});
  // An error status does not stop a detail page from being read: this body still yields 乙片.
  server.route("/404body", {404, "text/html", DetailPage(QStringLiteral("http://m/b.swf"), QStringLiteral("乙片.swf"))});
  server.route("/404plain", {404, "text/html", "not found"});
  server.route("/four", {200, "text/html", DetailPage(QStringLiteral("http://m/c.swf"), QStringLiteral("abcd"))});
  // Bytes that are not valid text ahead of the page do not stop the movie behind them from being
  // read.
  server.route("/bad", {200, "text/html", std::string("\xff\xfe\x80") + DetailPage(QStringLiteral("http://m/d.swf"), QStringLiteral("丁片.swf"))});
  // The same link twice gives two entries.
  resultPage({"/movie", "/empty", "/404body", "/404plain", "/four", "/movie", "/bad"});
  QSignalSpy progress(&search, &MovieSearch::progress);
  run();
  // The empty body and the plain 404 give nothing, abcd gives the empty name, and the repeated
  // /movie gives 甲片 again.
  EXPECT_EQ(names(), (QStringList{"甲片", "乙片", "", "甲片", "丁片"}));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last().at(0).toInt(), 7);  // every link settled, the empty ones too
  // Both progress arguments end at 7, the number of links on the result page.
  EXPECT_EQ(progress.last().at(1).toInt(), 7);
  EXPECT_FALSE(failed);
}

TEST_F(MovieSearchTest, NoResultPageIsAFailure) {
  // The result page is asked for at an address the test expects no page from; only the second host
  // is the test server.
  MovieSearch nowhere(QStringLiteral("127.0.0.1:9"), host);
  bool noPage = false;
  QObject::connect(&nowhere, &MovieSearch::failed, [&] { noPage = true; });
  QSignalSpy started(&nowhere, &MovieSearch::started);
  nowhere.start(QStringLiteral("x"));
  ASSERT_TRUE(waitFor([&] { return !nowhere.isRunning(); }, 20000));
  EXPECT_TRUE(noPage);
  EXPECT_TRUE(started.isEmpty());  // the old results are not cleared
}

TEST_F(MovieSearchTest, CancelStopsFetching) {
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i) {
    paths.push_back("/slow" + std::to_string(i));
    HttpTestServer::Response slow{200, "text/html", DetailPage(QStringLiteral("http://m/%1.swf").arg(i), QStringLiteral("片%1.swf").arg(i))};
    slow.delayMs = 300;
    server.route(paths.back(), slow);
  }
  resultPage(paths);
  search.start(QStringLiteral("x"));
  ASSERT_TRUE(waitFor([&] { return movies.size() >= 6; }));
  search.cancel();
  // cancel() ends the run at once, without waiting for the pages in flight.
  EXPECT_FALSE(search.isRunning());
  const size_t kept = movies.size();
  int asked = 0;
  for (const std::string& p : paths) asked += server.count(p);
  // 800 ms is more than two 300 ms page delays, long enough for any late answer or request to
  // show.
  QTest::qWait(800);
  EXPECT_EQ(movies.size(), kept);  // nothing more comes
  int askedLater = 0;
  for (const std::string& p : paths) askedLater += server.count(p);
  // Pages asked for before the cancel may reach a busy server only after
  // it; no page is asked for after it (uncancelled, a dozen more would be).
  EXPECT_LE(askedLater, asked + MovieSearch::kParallel);
  EXPECT_LT(askedLater, 30);
}

TEST_F(MovieSearchTest, AHostileResultPageEndsQuietly) {
  // Thousands of links, the first ones to addresses that cannot be asked for.
  std::string page;
  // Port 99999 lies beyond the 16-bit port range, so none of these links can be requested.
  for (int i = 0; i < 5000; ++i) page += "<a href=\"" + server.host() + ":99999/x" + std::to_string(i) + "\">x</a>";
  server.route("/m", {200, "text/html", page});
  QSignalSpy finished(&search, &MovieSearch::finished);
  run();
  EXPECT_TRUE(movies.empty());
  EXPECT_EQ(finished.count(), 1);

  // Cancelled before those links settle: nothing comes after.
  search.start(QStringLiteral("x"));
  // Waits until the second run is under way, with the first run's single finished already counted.
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && search.isRunning(); }));
  search.cancel();
  QTest::qWait(200);
  // The cancelled run adds exactly one finished, and nothing follows it.
  EXPECT_EQ(finished.count(), 2);
  EXPECT_TRUE(movies.empty());
  // With a limit of 30, ResultLinks keeps only thirty of the 5000 links.
  EXPECT_EQ(library::ResultLinks(QString::fromStdString(page), host, 30).size(), 30);
}
