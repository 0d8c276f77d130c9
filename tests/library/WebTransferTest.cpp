/*
 * Tests WebTransfer against a local HTTP server and the local file system. getHTTPPage fetches a
 * page while windows keep painting but take no input, decodes the body from GB2312 whatever the
 * status, and returns an empty string on any broken transfer, with TransferLimits shortening the
 * stall wait. DownloadFile replaces its target only after a whole, successful transfer or local
 * copy, leaves no other file in the folder, and stops when its progress callback returns false.
 * BytesToBstr decodes bytes by charset name.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "HttpTestServer.h"
#include "library/WebTransfer.h"
#include "settings/AnsiCodec.h"

using library::BytesToBstr;
using library::DownloadFile;
using library::getHTTPPage;
using namespace std::chrono_literals;

namespace {

// Stalls end a transfer quickly in tests; the program waits 20 s.
const library::TransferLimits kQuickStall{400ms};

// Encodes text with settings::toAnsi, the byte form these tests serve as GB2312.
std::string gbk(const QString& text) { return settings::toAnsi(text).toStdString(); }

// A port on 127.0.0.1 where nothing listens, so connecting is refused. It
// stays bound (without listening) for the test's life: no other test's
// server can take it meanwhile.
class RefusedPort {
 public:
  // The socket is bound to port 0 on the loopback address so the system picks a free port; it
  // never listens, so connections to it are refused.
  RefusedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len);
    // getsockname reads back the chosen port, converted from network byte order.
    port_ = ntohs(addr.sin_port);
  }
  ~RefusedPort() { ::close(socket_); }
  QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path)); }

 private:
  int socket_;
  int port_ = 0;
};

class WebTransferTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  QTemporaryDir dir;

  QString url(const std::string& path) const { return QString::fromStdString(server.url(path)); }
  QString target(const QString& name = QStringLiteral("movie.swf")) const { return dir.filePath(name); }
  void writeTarget(const QByteArray& bytes) const {
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray readTarget() const {
    QFile f(target());
    // A missing file reads as a marker no test writes, so it never matches expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Only the target may be in the folder: no temporary file left behind.
  QStringList folderFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

}  // namespace

TEST_F(WebTransferTest, PagesAreDecodedFromGb2312WhateverTheStatus) {
  const QString chinese = QStringLiteral("<title>动画 Flash 下载</title>");
  struct Case {
    const char* name;
    HttpTestServer::Response response;
    QString expected;
  } cases[] = {
      {"GB2312 text", {200, "text/html", gbk(chinese)}, chinese},
      {"a 404 with a body", {404, "text/html", gbk(QStringLiteral("找不到"))}, QStringLiteral("找不到")},
      {"a 500 with a body", {500, "text/html", "oops"}, QStringLiteral("oops")},
      {"an empty body", {200, "text/html", ""}, QString()},
  };
  for (const Case& c : cases) {
    server.route("/page", c.response);
    EXPECT_EQ(getHTTPPage(url("/page")), c.expected) << c.name;
  }
}

TEST_F(WebTransferTest, BytesThatAreNotGb2312BecomeReplacementCharacters) {
  // The literal is split so \xFF is not read together with the following e as one hex escape; the
  // length 7 covers ok, the two 0xFF bytes and end.
  server.route("/bad", {200, "text/html", std::string("ok\xFF\xFF" "end", 7)});
  const QString page = getHTTPPage(url("/bad"));
  EXPECT_TRUE(page.startsWith(QStringLiteral("ok"))) << page.toStdString();
  EXPECT_TRUE(page.endsWith(QStringLiteral("end"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QChar(0xFFFD))) << page.toStdString();
}

TEST_F(WebTransferTest, BytesToBstrKnowsTheChineseNamesAndRefusesUnknownCharsets) {
  const QByteArray bytes = settings::toAnsi(QStringLiteral("播放器"));
  for (const char* name : {"GB2312", "gbk", "CP936", "GB18030"}) {
    EXPECT_EQ(BytesToBstr(bytes, QLatin1String(name)), QStringLiteral("播放器")) << name;
  }
  EXPECT_EQ(BytesToBstr(QStringLiteral("播放器").toUtf8(), QStringLiteral("UTF-8")), QStringLiteral("播放器"));
  // An unknown charset name throws rather than decoding.
  EXPECT_THROW(BytesToBstr(bytes, QStringLiteral("no-such-charset")), std::invalid_argument);
}

TEST_F(WebTransferTest, EveryBrokenTransferGivesTheEmptyPage) {
  HttpTestServer::Response silent{200, "text/html", "never sent"};
  silent.delayMs = 60'000;
  server.route("/silent", silent);
  // Stalled sends 2,000 of 10,000 bytes and then holds the connection for a minute; cut sends the
  // same 2,000 and closes.
  HttpTestServer::Response stalled{200, "text/html", std::string(10'000, 'x')};
  stalled.cutAfterBytes = 2'000;
  stalled.holdMs = 60'000;
  server.route("/stalled", stalled);
  HttpTestServer::Response cut = stalled;
  cut.holdMs = 0;  // closed half way
  server.route("/cut", cut);

  const RefusedPort closed;
  const QString refused = closed.url("/page");
  // Covered: no answer, a stall mid-body, a cut body, a refused connection and an address that is
  // not a URL.
  for (const QString& address : {url("/silent"), url("/stalled"), url("/cut"), refused, QStringLiteral("not a url")}) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(getHTTPPage(address, kQuickStall), QString()) << address.toStdString();
    // With the 400 ms stall limit, each failure must come back within 10 seconds, far below the
    // one-minute holds.
    EXPECT_LT(clock.elapsed(), 10'000) << address.toStdString();
  }
}

TEST_F(WebTransferTest, WindowsPaintButTakeNoInputWhileAPageIsFetched) {
  HttpTestServer::Response slow{200, "text/html", "page"};
  slow.delayMs = 600;
  server.route("/slow", slow);

  // A window that repaints itself on a timer, and a button in it.
  struct Painted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } window;
  auto* button = new QPushButton(QStringLiteral("按钮"), &window);
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy clicks(button, &QPushButton::clicked);
  QTimer repaint;
  // A repaint is asked for every 20 ms, so a 600 ms fetch has room for many paints.
  QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
  repaint.start(20);
  const QPoint onButton = button->geometry().center();
  // Clicked through the window system, as a person clicks.
  QTimer::singleShot(100, &window, [&] { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onButton); });
  QTimer::singleShot(150, &window, [&] { QTest::keyClick(window.windowHandle(), Qt::Key_Space); });
  // Focus on the button lets the Space key press it if input got through.
  button->setFocus();

  const int paintsBefore = window.paints;
  EXPECT_EQ(getHTTPPage(url("/slow")), QStringLiteral("page"));
  // At least five paints must happen during the fetch, while the click and the key press count for
  // nothing.
  EXPECT_GE(window.paints - paintsBefore, 5);
  EXPECT_EQ(clicks.count(), 0);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onButton);  // and afterwards it does again
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(WebTransferTest, DownloadWritesTheWholeFileAndLeavesNothingElse) {
  std::string movie(3 << 20, '\0');
  // Bytes vary with i*7 plus i>>12, so a misplaced or repeated piece changes the file; 3<<20 is
  // 3,145,728 bytes, twelve pieces of 256 KiB.
  for (size_t i = 0; i < movie.size(); ++i) movie[i] = static_cast<char>(i * 7 + (i >> 12));
  HttpTestServer::Response file{200, "application/x-shockwave-flash", movie};
  file.pieceBytes = 256 << 10;
  server.route("/movie.swf", file);
  writeTarget("old");

  ASSERT_TRUE(DownloadFile(url("/movie.swf"), target()));
  EXPECT_EQ(readTarget(), QByteArray::fromStdString(movie));
  EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("movie.swf")});
}

TEST_F(WebTransferTest, AFailedDownloadLeavesTheOldTargetAndNothingElse) {
  HttpTestServer::Response cut{200, "application/x-shockwave-flash", std::string(200'000, 'n')};
  // Cut closes after 50,000 of 200,000 bytes; stalled sends the same and then holds the
  // connection.
  cut.cutAfterBytes = 50'000;
  server.route("/cut.swf", cut);
  HttpTestServer::Response stalled = cut;
  stalled.holdMs = 60'000;
  server.route("/stalled.swf", stalled);
  HttpTestServer::Response silent{200, "application/x-shockwave-flash", "x"};
  silent.delayMs = 60'000;
  server.route("/silent.swf", silent);
  server.route("/missing.swf", {404, "text/html", "<h1>not here</h1>"});

  const RefusedPort closed;
  const QString refused = closed.url("/m.swf");
  // Besides the five broken transfers, the last address is a local path that does not exist.
  for (const QString& address : {url("/cut.swf"), url("/stalled.swf"), url("/silent.swf"), url("/missing.swf"), refused,
                                 dir.filePath(QStringLiteral("no-such.swf"))}) {
    writeTarget("old movie");
    // {} passes no progress callback; kQuickStall ends the stalled and silent cases after 400 ms.
    EXPECT_FALSE(DownloadFile(address, target(), {}, kQuickStall)) << address.toStdString();
    EXPECT_EQ(readTarget(), QByteArray("old movie")) << address.toStdString();
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("movie.swf")}) << address.toStdString();
  }
}

TEST_F(WebTransferTest, ACancelledDownloadLeavesTheOldTarget) {
  HttpTestServer::Response slow{200, "application/x-shockwave-flash", std::string(1 << 20, 's')};
  // 1 MiB in 16 KiB pieces every 20 ms is 64 pieces over about 1.3 s, so the cancel comes long
  // before the end.
  slow.pieceBytes = 16 << 10;
  slow.pieceDelayMs = 20;
  server.route("/slow.swf", slow);
  writeTarget("old movie");
  int calls = 0;
  qint64 lastTotal = 0;
  EXPECT_FALSE(DownloadFile(url("/slow.swf"), target(), [&](qint64, qint64 total) {
    lastTotal = total;
    // Returning false cancels: calls 1 and 2 return true and call 3 returns false, so exactly
    // three calls happen.
    return ++calls < 3;
  }));
  EXPECT_EQ(calls, 3);
  // The second callback argument holds the full 1,048,576 bytes.
  EXPECT_EQ(lastTotal, 1 << 20);
  EXPECT_EQ(readTarget(), QByteArray("old movie"));
  EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("movie.swf")});
}

TEST_F(WebTransferTest, LocalMoviesAreCopied) {
  const QString source = dir.filePath(QStringLiteral("源 影片.swf"));
  QFile f(source);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("FWS local movie");
  f.close();
  for (const QString& address : {source, QUrl::fromLocalFile(source).toString()}) {
    QFile::remove(target());
    ASSERT_TRUE(DownloadFile(address, target())) << address.toStdString();
    EXPECT_EQ(readTarget(), QByteArray("FWS local movie"));
  }
  // Neither a folder nor a device is a file to copy.
  EXPECT_FALSE(DownloadFile(dir.path(), target(QStringLiteral("folder.swf"))));
  // Reading /dev/zero would never end; the download fails and creates no target file.
  EXPECT_FALSE(DownloadFile(QStringLiteral("/dev/zero"), target(QStringLiteral("zero.swf"))));
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("zero.swf"))));
}

TEST_F(WebTransferTest, ADownloadIntoAFolderThatCannotBeWrittenFails) {
  server.route("/movie.swf", {200, "application/x-shockwave-flash", "FWS"});
  QFile notAFolder(dir.filePath(QStringLiteral("plain-file")));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  // A target under a plain file, one in /proc, one in folders that do not exist, and an empty path
  // all make the download fail.
  for (const QString& path : {notAFolder.fileName() + QStringLiteral("/movie.swf"), QStringLiteral("/proc/movie.swf"),
                              dir.filePath(QStringLiteral("no/such/folder/movie.swf")), QString()}) {
    EXPECT_FALSE(DownloadFile(url("/movie.swf"), path)) << path.toStdString();
  }
}
