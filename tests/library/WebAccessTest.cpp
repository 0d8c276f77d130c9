/*
 * Checks the web module kept apart from the player: the built player must not link Qt Network, and
 * library::NewWebAccess gives a WebAccess whose get() takes a URL, a number and a set of callbacks
 * and returns a WebReply. The reply gives its body through read() and its status, length, type and
 * whether the server answered through answer(). Deleting a reply silences its callbacks, even from
 * inside its own finished.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "HttpTestServer.h"
#include "WaitFor.h"
#include "library/WebAccess.h"

namespace {

// The point of the module: the player starts without Qt Network and what it
// brings, and finds the module beside itself.
TEST(WebAccess, ThePlayerStartsWithoutQtNetwork) {
  // TEVORA_APP_DIR comes from the build and names the folder holding both the player and the web
  // module.
  const QString player = QStringLiteral(TEVORA_APP_DIR "/tevora");
  ASSERT_TRUE(QFileInfo(QStringLiteral(TEVORA_APP_DIR "/libtevora-web.so")).isFile());
  QProcess ldd;
  // ldd lists the shared libraries the player loads at start.
  ldd.start(QStringLiteral("ldd"), {player});
  ASSERT_TRUE(ldd.waitForFinished(30000));
  const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
  EXPECT_TRUE(loaded.contains(QLatin1String("libQt6Widgets")));  // the listing is real
  EXPECT_FALSE(loaded.contains(QLatin1String("libQt6Network"))) << loaded.toStdString();
}

TEST(WebAccess, AReplyTellsItsAnswerAndMayBeDeletedFromItsOwnEnd) {
  HttpTestServer server;
  server.route("/page", {.status = 404, .contentType = "text/plain", .body = "gone"});
  const std::unique_ptr<library::WebAccess> web = library::NewWebAccess();
  ASSERT_NE(web, nullptr);
  std::unique_ptr<library::WebReply> reply;
  library::WebAnswer answer;
  QByteArray body;
  int ends = 0;
  reply = web->get(QUrl(QString::fromStdString(server.url("/page"))), 5000, {.finished = [&] {
                     ++ends;
                     body = reply->read(100);
                     answer = reply->answer();
                     reply.reset();  // from inside its own event
                   }});
  ASSERT_TRUE(waitFor([&] { return ends > 0; }));
  // Leaves time for a second finished, if any, to arrive after the reply was deleted.
  QTest::qWait(50);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(body, QByteArray("gone"));
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.serverAnswered);  // an error status, not a broken connection
  EXPECT_EQ(answer.status, 404);
  // 4 is the length of the body gone.
  EXPECT_EQ(answer.contentLength, 4);
  EXPECT_EQ(answer.contentType, QStringLiteral("text/plain"));
}

TEST(WebAccess, AnAbandonedReplyTellsNothingMore) {
  HttpTestServer server;
  server.route("/slow", {.body = "late", .delayMs = 200});
  const std::unique_ptr<library::WebAccess> web = library::NewWebAccess();
  ASSERT_NE(web, nullptr);
  int events = 0;
  auto reply = web->get(QUrl(QString::fromStdString(server.url("/slow"))), 5000,
                        {.readyRead = [&] { ++events; }, .progress = [&](qint64) { ++events; }, .finished = [&] { ++events; }});
  // The reply is dropped once the server has the request but before its 200 ms delay ends.
  ASSERT_TRUE(waitFor([&] { return server.count("/slow") == 1; }));
  reply.reset();
  QTest::qWait(400);  // past the answer
  EXPECT_EQ(events, 0);
}

}  // namespace
