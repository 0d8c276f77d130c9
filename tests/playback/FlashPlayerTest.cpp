#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FeatureMovies.h"
#include "Fixtures.h"
#include "HttpTestServer.h"
#include "ImageData.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "playback/FlashPlayer.h"

using namespace swfwriter;

namespace {

class FlashPlayerTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  FlashPlayer player;

  QString writeMovieFile(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path.toStdString(), bytes);
    return path;
  }
};

}  // namespace

TEST_F(FlashPlayerTest, StartsEmpty) {
  EXPECT_EQ(player.Movie(), QString());
  EXPECT_EQ(player.TotalFrames(), 0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.backgroundColor(), QColor(Qt::white));
}

TEST_F(FlashPlayerTest, LocalMovieIsLoadedBeforeSetMovieReturns) {
  QSignalSpy ready(&player, &FlashPlayer::OnReadyStateChange);
  const QString path = writeMovieFile(QStringLiteral("a b.swf"), framesMovie(12, 'C', {0x11, 0x22, 0x33}));
  player.setMovie(path);
  EXPECT_EQ(player.Movie(), path);
  EXPECT_EQ(player.TotalFrames(), 12);
  EXPECT_EQ(player.CurrentFrame(), 0);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.backgroundColor(), QColor(0x11, 0x22, 0x33));
  ASSERT_FALSE(ready.isEmpty());
  EXPECT_EQ(ready.last().at(0).toInt(), FlashPlayer::kComplete);
  // GotoFrame and Play act on the new movie at once.
  player.GotoFrame(7);
  EXPECT_EQ(player.CurrentFrame(), 7);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(FlashPlayerTest, PlaysInALoopAtTheMoviesRate) {
  player.setMovie(writeMovieFile(QStringLiteral("m.swf"), framesMovie(4, 'F', {}, 50)));
  QSignalSpy frames(&player, &FlashPlayer::frameChanged);
  // 4 frames at 50 fps loop back to 0 within well under a second.
  ASSERT_TRUE(waitFor([&] { return frames.count() >= 6; }, 3000));
  bool wrapped = false;
  for (int i = 1; i < frames.count(); ++i) wrapped |= frames[i].at(0).toInt() < frames[i - 1].at(0).toInt();
  EXPECT_TRUE(wrapped);
}

TEST_F(FlashPlayerTest, TransportRequestsSettleInsideTheMovie) {
  player.setMovie(writeMovieFile(QStringLiteral("m.swf"), framesMovie(10)));
  player.GotoFrame(-20);
  EXPECT_EQ(player.CurrentFrame(), 0);
  player.GotoFrame(10);
  EXPECT_EQ(player.CurrentFrame(), 9);
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.isAnimating());
  player.Stop();
  EXPECT_FALSE(player.isAnimating());  // nothing left to move the frame on
  player.Play();
  player.Rewind();
  EXPECT_EQ(player.CurrentFrame(), 0);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(FlashPlayerTest, StageIsFittedAsTheScaleModeSays) {
  player.resize(1100, 400);
  EXPECT_TRUE(player.stageToControl().isIdentity());  // no movie, no stage
  player.setMovie(writeMovieFile(QStringLiteral("m.swf"), framesMovie(2)));  // 550 x 400 pixels
  const QRectF stage(0, 0, 11000, 8000);
  EXPECT_EQ(player.stageToControl().mapRect(stage), QRectF(275, 0, 550, 400));
  player.setScaleMode(3);
  player.resize(1000, 500);
  EXPECT_EQ(player.stageToControl().mapRect(stage), QRectF(225, 50, 550, 400));
  player.Zoom(200);
  EXPECT_EQ(player.stageToControl().mapRect(stage), QRectF(362.5, 150, 275, 200));
  player.setMovie(writeMovieFile(QStringLiteral("n.swf"), framesMovie(2)));  // a new movie: unzoomed
  EXPECT_EQ(player.stageToControl().mapRect(stage), QRectF(225, 50, 550, 400));
}

TEST_F(FlashPlayerTest, WhatIsNotAMovieLeavesTheControlEmpty) {
  const Bytes good = framesMovie(5);
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"empty.swf", {}},
      {"text.swf", {'h', 'e', 'l', 'l', 'o'}},
      {"cut.swf", Bytes(good.begin(), good.begin() + 12)},
  };
  mkdir(dir.filePath(QStringLiteral("folder.swf")).toLocal8Bit().constData(), 0755);
  mkfifo(dir.filePath(QStringLiteral("pipe.swf")).toLocal8Bit().constData(), 0644);
  std::vector<QString> paths = {dir.filePath(QStringLiteral("missing.swf")), dir.filePath(QStringLiteral("folder.swf")),
                                dir.filePath(QStringLiteral("pipe.swf"))};
  for (const auto& [name, bytes] : files) paths.push_back(writeMovieFile(QLatin1String(name), bytes));

  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    player.setMovie(writeMovieFile(QStringLiteral("ok.swf"), good));
    ASSERT_EQ(player.TotalFrames(), 5);
    QSignalSpy ready(&player, &FlashPlayer::OnReadyStateChange);
    player.setMovie(path);
    EXPECT_EQ(player.Movie(), path);
    EXPECT_EQ(player.TotalFrames(), 0);
    EXPECT_FALSE(player.IsPlaying());
    for (const auto& args : ready) EXPECT_NE(args.at(0).toInt(), FlashPlayer::kComplete);
    player.GotoFrame(3);
    player.Play();
    EXPECT_EQ(player.CurrentFrame(), 0);
  }
  player.setMovie(QString());
  EXPECT_EQ(player.Movie(), QString());
  EXPECT_EQ(player.TotalFrames(), 0);
}

TEST_F(FlashPlayerTest, RelativeNamesFindTheApplicationFolder) {
  TempAppFolder app;
  app.write(QStringLiteral("null.swf"), toQByteArray(framesMovie(1)));
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.path());
  player.setMovie(QStringLiteral("null.swf"));
  EXPECT_EQ(player.TotalFrames(), 1);
  EXPECT_EQ(player.Movie(), QStringLiteral("null.swf"));
  QDir::setCurrent(before);
}

TEST_F(FlashPlayerTest, WebMovieLoadsInTheBackgroundAndTakesEarlyRequests) {
  HttpTestServer server;
  server.route("/m.swf", {200, "application/x-shockwave-flash", [] {
                            const Bytes b = framesMovie(40, 'C');
                            return std::string(b.begin(), b.end());
                          }(), 1000});
  QSignalSpy ready(&player, &FlashPlayer::OnReadyStateChange);
  const QString address = QString::fromStdString(server.url("/m.swf"));
  player.setMovie(address);
  EXPECT_EQ(server.answered("/m.swf"), 0);  // returned before the server answered
  EXPECT_TRUE(player.isLoadingFromWeb());
  EXPECT_EQ(player.TotalFrames(), 0);
  player.GotoFrame(25);
  ASSERT_TRUE(waitFor([&] { return player.ReadyState() == FlashPlayer::kComplete; }));
  EXPECT_EQ(ready.last().at(0).toInt(), FlashPlayer::kComplete);
  EXPECT_EQ(player.TotalFrames(), 40);
  EXPECT_EQ(player.CurrentFrame(), 25);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Movie(), address);
}

TEST_F(FlashPlayerTest, FailedOrReplacedWebMovieNeverShows) {
  HttpTestServer server;
  server.route("/slow.swf", {200, "application/x-shockwave-flash", [] {
                               const Bytes b = framesMovie(40);
                               return std::string(b.begin(), b.end());
                             }(), 300});
  // A movie sent with an error status is not the movie asked for.
  server.route("/gone.swf", {404, "application/x-shockwave-flash", [] {
                               const Bytes b = framesMovie(4);
                               return std::string(b.begin(), b.end());
                             }()});
  player.setMovie(QString::fromStdString(server.url("/gone.swf")));
  ASSERT_TRUE(waitFor([&] { return !player.isLoadingFromWeb(); }));
  EXPECT_EQ(server.count("/gone.swf"), 1);
  EXPECT_EQ(player.TotalFrames(), 0);

  // A movie replaced while on its way: when it arrives, it is not shown.
  player.setMovie(QString::fromStdString(server.url("/slow.swf")));
  ASSERT_TRUE(waitFor([&] { return server.count("/slow.swf") == 1; }));
  const QString local = writeMovieFile(QStringLiteral("local.swf"), framesMovie(3));
  player.setMovie(local);
  ASSERT_TRUE(waitFor([&] { return server.answered("/slow.swf") == 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(player.TotalFrames(), 3);
  EXPECT_EQ(player.Movie(), local);
}

// The pointer over a movie's button through the widget: the pointing hand,
// and a click runs the button's actions (buttonsMovie: a click on the disc
// at 70, 50 goes to frame 1). The stage fills the control 1:1 here.
TEST_F(FlashPlayerTest, ButtonsTakeThePointerThroughTheControl) {
  player.resize(550, 400);
  player.setMovie(writeMovieFile(QStringLiteral("b.swf"), buttonsMovie().file));
  player.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
  EXPECT_EQ(player.cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(&player, QPoint(70, 50));
  EXPECT_EQ(player.cursor().shape(), Qt::PointingHandCursor);
  // Full screen hides the pointer at rest and unsets it on a move: the
  // hand comes back with the move.
  player.setCursor(Qt::BlankCursor);
  player.unsetCursor();
  QTest::mouseMove(&player, QPoint(71, 50));
  EXPECT_EQ(player.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(70, 50));
  EXPECT_EQ(player.CurrentFrame(), 1);
  QTest::mouseMove(&player, QPoint(300, 350));
  EXPECT_EQ(player.cursor().shape(), Qt::ArrowCursor);
  // A key the movie waits for ("g": frame 1) and one it does not.
  player.GotoFrame(0);
  QTest::keyClick(&player, Qt::Key_H);
  EXPECT_EQ(player.CurrentFrame(), 0);
  QTest::keyClick(&player, Qt::Key_G);
  EXPECT_EQ(player.CurrentFrame(), 1);
}

// A button that comes or goes under a pointer at rest, by a seek or as the
// movie plays, changes the pointer; a pointer hidden at rest stays hidden.
TEST_F(FlashPlayerTest, ThePointerFollowsButtonsComingAndGoingUnderIt) {
  TagStream t;
  t.background({255, 255, 255});
  ShapeBuilder grey;
  grey.rect(0, 0, 2000, 1200, grey.addFill(FillStyle::solid({0x90, 0x90, 0x90, 0xFF})));
  t.defineShape(1, grey, 3);
  using R = ButtonRecord;
  t.defineButton2(2, false, {{R::Up | R::Over | R::Down | R::Hit, 1, 1, {}, {}}}, {});
  t.showFrame();  // frame 0: nothing
  t.place(1, 2);
  t.showFrame();  // frame 1: the button
  player.resize(550, 400);
  player.setMovie(writeMovieFile(QStringLiteral("late.swf"), writeMovie(t)));
  player.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
  player.Stop();
  player.GotoFrame(0);
  QTest::mouseMove(&player, QPoint(25, 15));
  EXPECT_EQ(player.cursor().shape(), Qt::ArrowCursor);
  player.GotoFrame(1);
  EXPECT_EQ(player.cursor().shape(), Qt::PointingHandCursor);
  player.GotoFrame(0);
  EXPECT_EQ(player.cursor().shape(), Qt::ArrowCursor);
  player.Play();  // frames 0 and 1 in turn
  EXPECT_TRUE(waitFor([&] { return player.cursor().shape() == Qt::PointingHandCursor; }));
  EXPECT_TRUE(waitFor([&] { return player.cursor().shape() == Qt::ArrowCursor; }));
  player.Stop();
  player.setCursor(Qt::BlankCursor);
  player.GotoFrame(0);
  player.GotoFrame(1);
  EXPECT_EQ(player.cursor().shape(), Qt::BlankCursor);
}

// A frame decodes a few large bitmaps at most; on a frame that stands
// still, the rest come in all the same.
TEST_F(FlashPlayerTest, BitmapsLeftForLaterFramesComeInOnAStillFrame) {
  // Two bitmaps of 9 M pixels each: a frame decodes one of them.
  constexpr int kSide = 3000;
  const Rgba colours[] = {{0xE0, 0x20, 0x20, 255}, {0x20, 0x40, 0xE0, 255}};
  TagStream t;
  t.background({255, 255, 255});
  for (int i = 0; i < 2; ++i) {
    const auto id = static_cast<uint16_t>(1 + i);
    t.defineBitsLossless(losslessBody(id, Pixels(kSide, kSide, colours[i]), LosslessFormat::Rgb32, 1), 1);
    defineBitmapRect(t, static_cast<uint16_t>(10 + i), id, FillStyle::BitmapClip, 0, 0, kSide, kSide);
    t.place(static_cast<uint16_t>(1 + i), static_cast<uint16_t>(10 + i), {0.08, 0.08, 0, 0, (40 + i * 260) * 20, 100 * 20});
  }
  t.showFrame();
  player.resize(550, 400);
  player.setMovie(writeMovieFile(QStringLiteral("still.swf"), writeMovie(t)));
  player.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
  ASSERT_EQ(player.TotalFrames(), 1);  // nothing plays on
  auto shows = [&](QPoint at, Rgba c) { return player.grab().toImage().pixelColor(at) == QColor(c.r, c.g, c.b); };
  EXPECT_TRUE(waitFor([&] { return shows(QPoint(160, 220), colours[0]) && shows(QPoint(420, 220), colours[1]); }, 5000));
}

// A movie's text field through the widget: the text beam, a click for the
// keyboard, typing, and the desktop's clipboard keys (editTextMovie's first
// field, at 20..270 x 20..220, holds "ILOT TOIL LOT 0中 IT").
TEST_F(FlashPlayerTest, TextFieldsTakeTypingAndTheClipboard) {
  player.resize(550, 400);
  player.setMovie(writeMovieFile(QStringLiteral("t.swf"), editTextMovie().file));
  player.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
  QTest::mouseMove(&player, QPoint(100, 150));
  EXPECT_EQ(player.cursor().shape(), Qt::IBeamCursor);
  QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(260, 200));  // below the text: its end
  const bool playing = player.IsPlaying();
  QTest::keyClicks(&player, QStringLiteral(" LO"));
  QTest::keyClick(&player, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&player, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ILOT TOIL LOT 0中 IT LO"));
  QGuiApplication::clipboard()->setText(QStringLiteral("T"));
  QTest::keyClick(&player, Qt::Key_End);
  QTest::keyClick(&player, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&player, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&player, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ILOT TOIL LOT 0中 IT LOT"));
  // Space went into the field, not to play and pause.
  EXPECT_EQ(player.IsPlaying(), playing);
}
