// Buttons: the state each shows as the pointer moves, presses and
// releases, the hit area (filled outlines through every matrix), the
// actions of each transition and of keys, and track-as-menu.

#include <gtest/gtest.h>

#include <QPainter>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "swf/play/ButtonInput.h"

using namespace swfwriter;

namespace {

QPointF px(double x, double y) { return {x * 20, y * 20}; }

// A pixel of the stage as it stands (a still of a frame would seek to it
// anew).
QColor stageColorAt(swf::Player& player, int x, int y) {
  QImage image(550, 400, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
  painter.end();
  return image.pixelColor(x, y);
}

struct ButtonsPlayer {
  swf::Player player{movieOf(buttonsMovie().file)};
  QColor at(int x, int y) { return stageColorAt(player, x, y); }
};

const QColor kUp(0x90, 0x90, 0x90), kOver(0x30, 0x60, 0xE0), kDown(0x10, 0x20, 0x60);

}  // namespace

TEST(Buttons, ShowTheirStatesAndClickRunsTheActions) {
  ButtonsPlayer b;
  EXPECT_EQ(b.at(70, 50), kUp);
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::Arrow);
  EXPECT_TRUE(b.player.pointerMoved(px(70, 50)));
  EXPECT_EQ(b.at(70, 50), kOver);
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::PointingHand);
  EXPECT_FALSE(b.player.pointerMoved(px(72, 52)));  // still over it: nothing changes
  EXPECT_TRUE(b.player.pointerPressed(px(72, 52)));
  EXPECT_EQ(b.at(70, 50), kDown);
  EXPECT_EQ(b.player.currentFrame(), 0);
  EXPECT_TRUE(b.player.pointerReleased(px(72, 52)));
  EXPECT_EQ(b.player.currentFrame(), 1);  // the click went to frame 1
  EXPECT_EQ(b.at(70, 50), kOver);
  EXPECT_EQ(b.at(420, 320), QColor(0x20, 0xB0, 0x40));
  b.player.pointerMoved(px(300, 350));
  EXPECT_EQ(b.at(70, 50), kUp);
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::Arrow);
}

TEST(Buttons, HitAreaIsTheFilledOutlineNotItsBox) {
  ButtonsPlayer b;
  // Inside the drawn rectangle and the disc's box, outside the disc.
  b.player.pointerMoved(px(24, 24));
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::Arrow);
  EXPECT_EQ(b.at(70, 50), kUp);
  b.player.pointerMoved(px(70, 78));  // just inside the disc's bottom
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::PointingHand);
}

TEST(Buttons, ReleaseOutsideRunsItsOwnActionsNotTheClick) {
  ButtonsPlayer b;
  b.player.pointerPressed(px(70, 50));
  EXPECT_EQ(b.at(70, 50), kDown);
  b.player.pointerMoved(px(300, 350));  // dragged off: the up state
  EXPECT_EQ(b.at(70, 50), kUp);
  b.player.pointerMoved(px(70, 50));  // and back on: down again
  EXPECT_EQ(b.at(70, 50), kDown);
  b.player.pointerMoved(px(300, 350));
  b.player.pointerReleased(px(300, 350));
  EXPECT_EQ(b.player.currentFrame(), 2);  // release outside goes to frame 2
}

TEST(Buttons, NestedSpriteMatricesAndColourTransformReachTheButton) {
  ButtonsPlayer b;
  // The DefineButton in a sprite at (300, 50) scaled 1.5: its 100 x 60
  // rectangle covers 300..450 x 50..140, tinted red.
  EXPECT_EQ(b.at(440, 130), QColor(0xF4, 0x48, 0x48));
  b.player.pointerMoved(px(440, 130));
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::PointingHand);
  b.player.pointerMoved(px(455, 130));
  EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::Arrow);
  EXPECT_EQ(b.at(310, 165), QColor(Qt::white));
  b.player.pointerPressed(px(440, 130));
  b.player.pointerReleased(px(440, 130));
  // The click moved the sprite the button is on, not the main timeline.
  EXPECT_EQ(b.at(310, 165), QColor(0x20, 0xB0, 0x40));
  EXPECT_EQ(b.player.currentFrame(), 0);
}

TEST(Buttons, KeysRunTheActionsThatWaitForThem) {
  ButtonsPlayer b;
  EXPECT_FALSE(b.player.keyPressed(Qt::Key_H, QStringLiteral("h")));
  EXPECT_EQ(b.player.currentFrame(), 0);
  EXPECT_TRUE(b.player.keyPressed(Qt::Key_G, QStringLiteral("g")));
  EXPECT_EQ(b.player.currentFrame(), 1);
  EXPECT_EQ(swf::buttonKeyCode(Qt::Key_Left, {}), 1);
  EXPECT_EQ(swf::buttonKeyCode(Qt::Key_Return, QStringLiteral("\r")), 13);
  EXPECT_EQ(swf::buttonKeyCode(Qt::Key_Escape, {}), 19);
  EXPECT_EQ(swf::buttonKeyCode(Qt::Key_F5, {}), 0);
}

// A key a button waits for reaches it inside a sprite too, and its actions
// steer that sprite's timeline.
TEST(Buttons, KeysReachButtonsInsideSprites) {
  using R = ButtonRecord;
  constexpr int32_t kPx = 20;
  TagStream t;
  t.background({0xFF, 0xFF, 0xFF});
  auto square = [&](uint16_t id, int x, Rgba colour) {
    ShapeBuilder s;
    s.rect(x * kPx, 0, 40 * kPx, 40 * kPx, s.addFill(FillStyle::solid(colour)));
    t.defineShape(id, s, 3);
  };
  square(1, 0, {0x90, 0x90, 0x90});   // the button
  square(2, 60, {0x20, 0xB0, 0x40});  // the sprite's second frame adds it
  t.defineButton2(10, false, {{R::Up | R::Over | R::Down | R::Hit, 1, 1, {}, {}}}, {{0, 'n', actions::gotoFrame(1)}});
  TagStream sprite;
  sprite.place(1, 10);
  sprite.doAction(actions::stop());
  sprite.showFrame();
  sprite.place(2, 2);
  sprite.showFrame();
  t.defineSprite(20, sprite);
  t.place(1, 20, Matrix::translate(100 * kPx, 100 * kPx));
  t.doAction(actions::stop());
  t.showFrame();
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t)));
  EXPECT_EQ(stageColorAt(player, 180, 120), QColor(Qt::white));
  EXPECT_FALSE(player.keyPressed(Qt::Key_M, QStringLiteral("m")));
  EXPECT_TRUE(player.keyPressed(Qt::Key_N, QStringLiteral("n")));
  EXPECT_EQ(stageColorAt(player, 180, 120), QColor(0x20, 0xB0, 0x40));  // the sprite went on
  EXPECT_EQ(player.currentFrame(), 0);                // the main timeline did not
}

TEST(Buttons, TrackAsMenuHandsThePressOn) {
  ButtonsPlayer b;
  b.player.pointerPressed(px(60, 230));   // the first menu button
  EXPECT_EQ(b.at(60, 230), kDown);
  b.player.pointerMoved(px(180, 230));    // onto the second
  EXPECT_EQ(b.at(60, 230), kUp);
  EXPECT_EQ(b.at(180, 230), kDown);
  b.player.pointerReleased(px(180, 230));
  EXPECT_EQ(b.player.currentFrame(), 2);  // the second one's click
}

// A seek shows the frame with every button up but the one the pointer rests
// on: a button lit before the seek is not left lit, whether the seek kept it
// on the stage, put it back from a snapshot or built it anew.
TEST(Buttons, AfterASeekOnlyTheButtonUnderThePointerIsLit) {
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "from snapshots" : "played up to the frame");
    ButtonsPlayer b;
    b.player.pointerMoved(px(70, 50));
    if (prepared) {
      while (b.player.prepareSeeking(3)) {
      }
    }
    b.player.gotoFrame(1);  // the button stays where it is
    EXPECT_EQ(b.at(70, 50), kOver);
    b.player.pointerMoved(px(300, 350));
    EXPECT_EQ(b.at(70, 50), kUp);
    b.player.pointerMoved(px(70, 50));
    b.player.gotoFrame(0);
    b.player.pointerLeft();
    EXPECT_EQ(b.at(70, 50), kUp);
    b.player.gotoFrame(2);
    b.player.gotoFrame(1);
    EXPECT_EQ(b.at(70, 50), kUp);
    EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::Arrow);
    // The pointer back: the button it comes to is found again.
    EXPECT_TRUE(b.player.pointerMoved(px(71, 50)));
    EXPECT_EQ(b.at(70, 50), kOver);
    b.player.gotoFrame(0);  // built anew, with the pointer on it
    EXPECT_EQ(b.at(70, 50), kOver);
    EXPECT_EQ(b.player.cursor(), swf::Player::Cursor::PointingHand);
  }
}

// A place that gives a button's depth another character leaves no button
// behind: the new character draws, and the pointer finds nothing there.
TEST(Buttons, ReplacedByAShapeTheButtonIsGone) {
  TagStream t;
  t.background({255, 255, 255});
  ShapeBuilder grey, green;
  grey.rect(0, 0, 2000, 2000, grey.addFill(FillStyle::solid({0x90, 0x90, 0x90})));
  green.rect(0, 0, 2000, 2000, green.addFill(FillStyle::solid({0x20, 0xB0, 0x40})));
  t.defineShape(1, grey, 3);
  t.defineShape(2, green, 3);
  using R = ButtonRecord;
  t.defineButton2(3, false, {{R::Up | R::Over | R::Down | R::Hit, 1, 1, {}, {}}}, {});
  t.place(1, 3);
  t.showFrame();
  const Matrix origin;
  t.placeObject2(1, 2, &origin, nullptr, -1, {}, -1, true);  // the same depth, another character
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t)));
  player.advanceFrames(1);
  ASSERT_EQ(player.currentFrame(), 1);
  EXPECT_FALSE(player.stage().displayList().at(0).isButton);
  player.pointerMoved(px(50, 50));
  EXPECT_EQ(player.cursor(), swf::Player::Cursor::Arrow);
  QImage image(550, 400, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
  painter.end();
  EXPECT_EQ(image.pixelColor(50, 50), QColor(0x20, 0xB0, 0x40));
}
