// The player control as a picture: what it draws, when it draws, and its
// context menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Fixtures.h"
#include "WaitFor.h"
#include "playback/FlashPlayer.h"
#include "playback/PlayerContextMenu.h"

using namespace swfwriter;

namespace {

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A 550 x 400 stage in dark blue with a red square wider than the stage
// (from -100 to 650 pixels) that either stands still or moves every frame.
Bytes squareMovie(bool moving, int frames = 40, double rate = 60, int32_t topTwips = 100 * 20) {
  TagStream t;
  t.background({0x10, 0x20, 0x60});
  ShapeBuilder square;
  square.rect(-100 * 20, topTwips, 750 * 20, 200 * 20, square.addFill(FillStyle::solid({0xE0, 0x10, 0x10})));
  t.defineShape(1, square, 3);
  t.place(1, 1);
  for (int f = 0; f < frames; ++f) {
    if (moving && f > 0) t.moveTo(1, Matrix::translate(0, f * 20));
    t.showFrame();
  }
  return writeMovie(t, {'F', 10, {0, 11000, 0, 8000}, rate});
}

class PlayerDrawing : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  FlashPlayer player;
  QString file(const Bytes& bytes) {
    const QString path = dir.filePath(QStringLiteral("m%1.swf").arg(++files_));
    writeFile(path.toStdString(), bytes);
    return path;
  }

 private:
  int files_ = 0;
};

}  // namespace

TEST_F(PlayerDrawing, DrawsTheStageFittedAndNothingBesideIt) {
  player.resize(1100, 400);
  player.setMovie(file(squareMovie(false)));
  player.Stop();
  const QImage shown = player.grab().toImage();
  const QColor background(0x10, 0x20, 0x60), red(0xE0, 0x10, 0x10);
  EXPECT_EQ(shown.pixelColor(550, 200), red);         // the square inside the stage
  EXPECT_EQ(shown.pixelColor(550, 50), background);   // the stage above it
  EXPECT_EQ(shown.pixelColor(100, 200), background);  // left of the stage: the square is cut off
  EXPECT_EQ(shown.pixelColor(1000, 200), background);

  player.setScaleMode(3);
  player.resize(700, 600);  // the stage at its own size, centred: x 75..625, y 100..500
  const QImage own = player.grab().toImage();
  EXPECT_EQ(own.pixelColor(80, 300), red);
  EXPECT_EQ(own.pixelColor(70, 300), background);
  EXPECT_EQ(own.pixelColor(350, 190), background);
  EXPECT_EQ(own.pixelColor(350, 210), red);
}

TEST_F(PlayerDrawing, RepaintsOnlyWhenThePictureChanges) {
  PaintCounter counter;
  player.installEventFilter(&counter);
  player.resize(550, 400);
  player.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));

  const int empty = counter.paints;
  player.setMovie(file(squareMovie(false)));  // 60 fps, nothing moves after frame 0
  ASSERT_TRUE(waitFor([&] { return counter.paints > empty; }));
  const int settled = counter.paints;
  QSignalSpy frames(&player, &FlashPlayer::frameChanged);
  ASSERT_TRUE(waitFor([&] { return frames.count() >= 10; }));  // it plays...
  EXPECT_EQ(counter.paints, settled);  // ...without drawing the same picture again

  player.setMovie(file(squareMovie(true)));
  const int before = counter.paints;
  EXPECT_TRUE(waitFor([&] { return counter.paints - before >= 8; }));  // a moving picture is drawn as it changes
}

TEST_F(PlayerDrawing, ContextMenuDrivesThePlayer) {
  {
    playback::PlayerContextMenu empty(&player);
    EXPECT_FALSE(empty.findChild<QAction*>("play")->isEnabled());
    EXPECT_FALSE(empty.findChild<QAction*>("zoomIn")->isEnabled());
  }
  player.resize(550, 400);
  player.setMovie(file(squareMovie(false, 10)));
  auto menuAction = [&](const char* name) {
    auto* menu = new playback::PlayerContextMenu(&player);
    QAction* a = menu->findChild<QAction*>(name);
    EXPECT_TRUE(a && a->isEnabled()) << name;
    return a;
  };
  QStringList texts;
  const playback::PlayerContextMenu full(&player);
  for (QAction* a : full.actions()) texts << a->text();
  EXPECT_EQ(texts.join('|'), QStringLiteral("放大|缩小|全部显示|品质||播放|循环||倒带|前进|后退"));

  QAction* play = menuAction("play");
  EXPECT_TRUE(play->isChecked());
  play->trigger();  // unchecks: stop
  EXPECT_FALSE(player.IsPlaying());
  player.GotoFrame(4);
  menuAction("forward")->trigger();
  EXPECT_EQ(player.CurrentFrame(), 5);
  menuAction("back")->trigger();
  menuAction("back")->trigger();
  EXPECT_EQ(player.CurrentFrame(), 3);
  menuAction("rewind")->trigger();
  EXPECT_EQ(player.CurrentFrame(), 0);
  menuAction("loop")->trigger();
  EXPECT_FALSE(player.Loop());

  const double unzoomed = player.stageToControl().m11();
  menuAction("zoomIn")->trigger();
  EXPECT_DOUBLE_EQ(player.stageToControl().m11(), unzoomed * 2);
  menuAction("zoomOut")->trigger();
  menuAction("zoomOut")->trigger();
  EXPECT_DOUBLE_EQ(player.stageToControl().m11(), unzoomed / 2);
  menuAction("showAll")->trigger();
  EXPECT_DOUBLE_EQ(player.stageToControl().m11(), unzoomed);

  auto* menu = new playback::PlayerContextMenu(&player);
  QMenu* quality = menu->findChild<QAction*>("quality")->menu();
  ASSERT_TRUE(quality);
  EXPECT_TRUE(quality->actions().at(2)->isChecked());  // high
  quality->actions().at(0)->trigger();
  EXPECT_EQ(player.Quality(), swf::Quality::Low);
}

// On a screen with two device pixels per point the frame is drawn with all
// of them, not enlarged from one per point.
TEST_F(PlayerDrawing, DrawsWithEveryDevicePixel) {
  player.resize(550, 400);
  // The square's top edge at 100.5 points: between two pixels of one point,
  // exactly on a device pixel's edge.
  player.setMovie(file(squareMovie(false, 40, 60, 2010)));
  player.Stop();
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  player.render(&image);
  EXPECT_EQ(image.pixelColor(550, 200), QColor(0x10, 0x20, 0x60));
  EXPECT_EQ(image.pixelColor(550, 201), QColor(0xE0, 0x10, 0x10));
}
