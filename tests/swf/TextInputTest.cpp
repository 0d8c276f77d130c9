// Typing into text fields through the player: focus by a click, the caret
// and selection by keys and drags, the length limit, one-line fields,
// read-only and password fields, and the picture of what was typed.

#include <gtest/gtest.h>

#include <QPainter>

#include "EngineFixtures.h"
#include "TextData.h"

using namespace swfwriter;

namespace {

// Fields at depth 1 (one line, at most 6 characters, at 20..270 x 20..80),
// 2 (multi-line, 20..270 x 100..250), 3 (read-only, 300..530 x 20..80) and
// 4 (password, 300..530 x 100..160), all in the block font's outlines,
// 40 px high.
Bytes fieldsMovie() {
  TagStream t;
  t.background({255, 255, 255});
  defineBlockFont(t, 1, 2);
  auto field = [&](uint16_t id, int x, int y, int w, int h, EditTextOptions o) {
    o.height = 40 * 20;
    o.border = true;
    defineOutlineField(t, static_cast<uint16_t>(10 + id), x, y, w, h, o);
    t.place(id, static_cast<uint16_t>(10 + id));
  };
  EditTextOptions line;
  line.maxLength = 6;
  line.text = "IT";
  field(1, 20, 20, 250, 60, line);
  EditTextOptions lines;
  lines.multiline = lines.wordWrap = true;
  lines.text = "LO";
  field(2, 20, 100, 250, 150, lines);
  EditTextOptions fixed;
  fixed.readOnly = true;
  fixed.text = "TOIL";
  field(3, 300, 20, 230, 60, fixed);
  EditTextOptions secret;
  secret.password = true;
  secret.text = "LOT";
  field(4, 300, 100, 230, 60, secret);
  t.showFrame();
  return writeMovie(t);
}

QPointF px(double x, double y) { return {x * 20, y * 20}; }

struct Fields {
  swf::Player player{movieOf(fieldsMovie())};
  QString text(uint16_t depth) {
    const swf::DisplayObject* o = player.stage().objectAt({depth});
    return o && o->field ? o->field->text : QString();
  }
  void type(const QString& s) {
    for (const QChar c : s) player.keyPressed(0, QString(c));
  }
  void key(int k, Qt::KeyboardModifiers m = {}) { player.keyPressed(k, {}, m); }
  void click(double x, double y) {
    player.pointerPressed(px(x, y));
    player.pointerReleased(px(x, y));
  }
  QImage picture() {
    QImage image(550, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
    return image;
  }
};

}  // namespace

TEST(TextInput, AClickGivesTheKeyboardAndTypingShows) {
  Fields f;
  const QImage before = f.picture();
  EXPECT_FALSE(f.player.hasTextFocus());
  f.player.pointerMoved(px(100, 50));
  EXPECT_EQ(f.player.cursor(), swf::Player::Cursor::Text);
  f.click(200, 50);  // after the text: the caret goes to its end
  ASSERT_TRUE(f.player.hasTextFocus());
  f.type(QStringLiteral("LO"));
  EXPECT_EQ(f.text(1), QStringLiteral("ITLO"));
  const QImage typed = f.picture();
  // The new letters are drawn after the old ones, and the caret after them.
  EXPECT_GT(compareImages(before, typed, 24).pixelsOver, 300);
  const double caretX = 20 + 2 + (360 + 640 + 560 + 700) * 40 / 1024.0;
  EXPECT_LT(typed.pixelColor(static_cast<int>(caretX), 50).lightness(), 100);
  // A click elsewhere takes the keyboard away, and the caret goes.
  f.click(10, 390);
  EXPECT_FALSE(f.player.hasTextFocus());
  EXPECT_EQ(f.picture().pixelColor(static_cast<int>(caretX), 50), QColor(Qt::white));
  f.type(QStringLiteral("T"));
  EXPECT_EQ(f.text(1), QStringLiteral("ITLO"));
}

TEST(TextInput, TypingLeavesWhatWasMadeForTheRestOfTheMovie) {
  // A field beside a shape of many curves: drawing the shape again costs
  // little once its outlines are flattened and kept, and typing must not
  // make them go.
  TagStream t;
  t.background({255, 255, 255});
  defineBlockFont(t, 1, 2);
  EditTextOptions o;
  o.height = 40 * 20;
  o.text = "IT";
  defineOutlineField(t, 2, 20, 20, 250, 60, o);
  t.place(1, 2);
  ShapeBuilder discs;
  const int fill = discs.addFill(FillStyle::solid({0x20, 0x60, 0xC0}));
  for (int i = 0; i < 60; ++i) discs.circle((40 + (i % 10) * 50) * 20, (140 + (i / 10) * 40) * 20, 18 * 20, fill);
  t.defineShape(3, discs);
  t.place(2, 3);
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t)));
  auto drawnWork = [&] {
    QImage image(550, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
    return player.renderer().lastWork();
  };
  const size_t first = drawnWork();
  const size_t kept = drawnWork();
  ASSERT_GT(first, kept + 1000);  // the flattening is a large part of the first draw
  player.pointerPressed(px(200, 50));
  player.pointerReleased(px(200, 50));
  player.keyPressed(0, QStringLiteral("L"));
  ASSERT_TRUE(player.hasTextFocus());
  const size_t afterTyping = drawnWork();
  EXPECT_LT(afterTyping, kept + (first - kept) / 4);
}

TEST(TextInput, KeysEditWithinTheLimit) {
  Fields f;
  f.click(200, 50);
  f.type(QStringLiteral("LOTILOT"));
  EXPECT_EQ(f.text(1), QStringLiteral("ITLOTI"));  // six at most
  f.key(Qt::Key_Home);
  f.key(Qt::Key_Delete);
  f.key(Qt::Key_Right);
  f.key(Qt::Key_Backspace);
  EXPECT_EQ(f.text(1), QStringLiteral("LOTI"));
  f.key(Qt::Key_End);
  f.key(Qt::Key_Left, Qt::ShiftModifier);
  f.key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(f.player.selectedText(), QStringLiteral("TI"));
  f.type(QStringLiteral("O"));  // replaces the selection
  EXPECT_EQ(f.text(1), QStringLiteral("LOO"));
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.player.selectedText(), QStringLiteral("LOO"));
  // Pasted lines become one in a field of one line.
  f.player.insertText(QStringLiteral("I\nL"));
  EXPECT_EQ(f.text(1), QStringLiteral("I L"));
  f.key(Qt::Key_Return);
  EXPECT_EQ(f.text(1), QStringLiteral("I L"));
}

TEST(TextInput, MultiLineFieldsTakeLinesAndMoveBetweenThem) {
  Fields f;
  f.click(200, 120);
  f.key(Qt::Key_End);
  f.key(Qt::Key_Return);
  f.type(QStringLiteral("TI"));
  EXPECT_EQ(f.text(2), QStringLiteral("LO\rTI"));
  f.key(Qt::Key_Up);  // from after "TI" to the same place a line up: after "LO"
  f.type(QStringLiteral("L"));
  EXPECT_EQ(f.text(2), QStringLiteral("LOL\rTI"));
  // Copied lines come out with the desktop's line ends.
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.player.selectedText(), QStringLiteral("LOL\nTI"));
}

TEST(TextInput, DragsSelect) {
  Fields f;
  f.player.pointerPressed(px(22, 50));  // before the I
  f.player.pointerMoved(px(300, 50));   // past the end, outside the field
  f.player.pointerReleased(px(300, 50));
  EXPECT_EQ(f.player.selectedText(), QStringLiteral("IT"));
}

TEST(TextInput, ReadOnlyFieldsSelectAndPasswordFieldsHideTheirText) {
  Fields f;
  f.click(320, 50);
  ASSERT_TRUE(f.player.hasTextFocus());
  f.type(QStringLiteral("L"));
  f.key(Qt::Key_Backspace);
  EXPECT_EQ(f.text(3), QStringLiteral("TOIL"));
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.player.selectedText(), QStringLiteral("TOIL"));
  f.click(320, 130);
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.player.selectedText(), QString());  // never copied out
  f.key(Qt::Key_End);
  f.type(QStringLiteral("I"));
  EXPECT_EQ(f.text(4), QStringLiteral("LOTI"));
}
