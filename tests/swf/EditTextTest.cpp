// Text fields: the tag's switches, the HTML subset, layout in embedded
// outlines (exact) and in system fonts (by where the ink falls).

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "TextData.h"
#include "swf/define/EditTextTags.h"
#include "swf/define/HtmlText.h"

using namespace swfwriter;

namespace {

// Rows of `image` (inside `area`) with ink darker than the background,
// grouped into bands of consecutive rows: one band per line of text.
int inkBands(const QImage& image, const QRect& area) {
  int bands = 0;
  bool inBand = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool ink = false;
    for (int x = area.left(); x <= area.right() && !ink; ++x) ink = image.pixelColor(x, y).lightness() < 160;
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

int inkPixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y).lightness() < 160 ? 1 : 0;
  }
  return n;
}

EditTextOptions wrappingField(bool wraps) {
  EditTextOptions o;
  o.height = 16 * 20;
  o.multiline = true;
  o.wordWrap = wraps;
  return o;
}

}  // namespace

TEST(EditText, TagSwitchesAndLayoutAreRead) {
  EditTextOptions o;
  o.bounds = {0, 2000, 0, 1000};
  o.wordWrap = o.multiline = o.password = o.border = o.html = o.useOutlines = true;
  o.fontId = 3;
  o.height = 300;
  o.color = Rgba{1, 2, 3, 4};
  o.maxLength = 12;
  o.layout = true;
  o.align = 2;
  o.leftMargin = 5;
  o.rightMargin = 6;
  o.indent = 7;
  o.leading = -8;
  o.variable = "name";
  o.text = "\xE4\xB8\xAD";
  swf::EditText f;
  ASSERT_TRUE(swf::parseEditText(editTextBody(9, o), f));
  EXPECT_EQ(f.id, 9);
  EXPECT_TRUE(f.wordWrap && f.multiline && f.password && f.border && f.html && f.useOutlines);
  EXPECT_FALSE(f.readOnly);
  EXPECT_EQ(f.fontId, 3);
  EXPECT_EQ(f.height, 300);
  EXPECT_EQ(f.color, (swf::Rgba{1, 2, 3, 4}));
  EXPECT_EQ(f.maxLength, 12);
  EXPECT_EQ(f.align, 2);
  EXPECT_EQ(f.leftMargin, 5);
  EXPECT_EQ(f.rightMargin, 6);
  EXPECT_EQ(f.indent, 7);
  EXPECT_EQ(f.leading, -8);
  EXPECT_EQ(f.variableName, QStringLiteral("name"));
  EXPECT_EQ(f.initialText, QStringLiteral("中"));
  // Text before version 6 in the author's code page: GBK for Chinese.
  EXPECT_EQ(swf::movieText("\xD6\xD0\xCE\xC4"), QStringLiteral("中文"));
  EXPECT_EQ(swf::movieText("plain"), QStringLiteral("plain"));
}

TEST(EditText, HtmlSubsetBecomesStyledParagraphs) {
  swf::TextStyle base;
  base.size = 240;
  const auto p = swf::htmlParagraphs(
      QStringLiteral("<P ALIGN='right'>a<b>b<i>c</i></b>&lt;&amp;&#x4E2D;</p><p><font size=\"+2\" color=\"#102030\" "
                     "face=\"Serif\">d<font size=\"30\">e</font></font><unknown>f</unknown><br/>g<u><a "
                     "href=\"http://x\">h</a></u></p>"),
      base, 0);
  ASSERT_EQ(p.size(), 4u);  // the last </p> opens an empty one
  EXPECT_EQ(p[0].align, 1);
  ASSERT_EQ(p[0].spans.size(), 4u);
  EXPECT_EQ(p[0].spans[1].text, QStringLiteral("b"));
  EXPECT_TRUE(p[0].spans[1].style.bold);
  EXPECT_TRUE(p[0].spans[2].style.bold && p[0].spans[2].style.italic);
  EXPECT_EQ(p[0].spans[3].text, QStringLiteral("<&中"));
  EXPECT_FALSE(p[0].spans[3].style.bold);
  ASSERT_EQ(p[1].spans.size(), 3u);
  EXPECT_EQ(p[1].spans[0].style.size, 280);
  EXPECT_EQ(p[1].spans[0].style.face, QStringLiteral("Serif"));
  EXPECT_EQ(p[1].spans[0].style.color, (swf::Rgba{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(p[1].spans[1].style.size, 600);
  EXPECT_EQ(p[1].spans[2].text, QStringLiteral("f"));  // an unknown tag keeps its text
  EXPECT_EQ(p[1].spans[2].style.size, 240);
  ASSERT_EQ(p[2].spans.size(), 2u);
  EXPECT_TRUE(p[2].spans[1].style.underline);
  EXPECT_EQ(p[2].spans[1].style.url, QStringLiteral("http://x"));
  // Plain text: a paragraph per line, whatever ends it.
  EXPECT_EQ(swf::plainParagraphs(QStringLiteral("a\rb\r\nc\nd"), base, 0).size(), 4u);
}

TEST(EditText, EmbeddedOutlinesLineUpAsTheFieldSays) {
  const QImage frame = stillOf(editTextMovie().file, 0);
  const QColor ink(0x20, 0x20, 0x60), paper(Qt::white);
  // The first line starts after the gutter, the left margin and the indent
  // (20 + 2 + 10 + 20 px); the I's stem is 80..280 of 1,024 of 40 px on.
  EXPECT_EQ(frame.pixelColor(52 + 5, 40), ink);
  EXPECT_EQ(frame.pixelColor(52 + 1, 40), paper);
  // The second line has no indent: its L starts at 32 + 3 px.
  EXPECT_EQ(frame.pixelColor(32 + 5, 95), ink);
  // Centred red: the first T's stem, 77 px of text centred in 236.
  EXPECT_EQ(frame.pixelColor(382, 45), QColor(0xC0, 0x20, 0x20));
  // The right-aligned line's underline runs up to the gutter.
  EXPECT_EQ(frame.pixelColor(526, 95), QColor(0, 0, 0));
  // A single-line field cut at its bounds: ink up to its edge, none past.
  EXPECT_GT(inkPixels(frame, QRect(440, 175, 8, 50)), 20);
  EXPECT_EQ(inkPixels(frame, QRect(453, 175, 20, 50)), 0);
  // The password shows stars, not letters: four squares in a row.
  EXPECT_EQ(inkBands(frame, QRect(20, 240, 250, 60)), 1);
}

TEST(EditText, SystemFontsWrapAndShowChinese) {
  const std::string sentence = "the quick brown fox jumps over the lazy dog again and again";
  const QRect field(20, 20, 160, 300);
  const QImage wrapped = stillOf(deviceTextMovie(sentence, wrappingField(true), 160), 0);
  const QImage long1 = stillOf(deviceTextMovie(sentence, wrappingField(false), 160), 0);
  EXPECT_GE(inkBands(wrapped, field), 3);
  EXPECT_EQ(inkBands(long1, field), 1);
  // Nothing outside the field.
  EXPECT_EQ(inkPixels(long1, QRect(181, 20, 300, 300)), 0);

  // Chinese from the CJK font the system has: two different characters
  // draw differently (a missing glyph would be the same box twice).
  const QImage zhong = stillOf(deviceTextMovie("\xE4\xB8\xAD", wrappingField(false)), 0);
  const QImage wen = stillOf(deviceTextMovie("\xE6\x96\x87", wrappingField(false)), 0);
  EXPECT_GT(inkPixels(zhong, field), 20);
  EXPECT_GT(compareImages(zhong, wen, 40).pixelsOver, 20);

  // HTML colours and a password field.
  EditTextOptions html = wrappingField(false);
  html.html = true;
  const QImage red = stillOf(deviceTextMovie("<font color=\"#FF0000\" size=\"30\">MMM</font>", html), 0);
  bool reddish = false;
  for (int x = 20; x < 120 && !reddish; ++x) reddish = red.pixelColor(x, 40).red() > 200 && red.pixelColor(x, 40).green() < 60;
  EXPECT_TRUE(reddish);
  EditTextOptions secret = wrappingField(false);
  secret.password = true;
  const QImage stars = stillOf(deviceTextMovie("lI|", secret), 0);
  EXPECT_GT(inkPixels(stars, field), 5);
  EXPECT_EQ(compareImages(stars, stillOf(deviceTextMovie("***", wrappingField(false)), 0), 24).pixelsOver, 0);
}

// Justified lines reach the right margin, the paragraph's last one does not.
TEST(EditText, JustifiedLinesFillTheWidth) {
  auto movie = [](uint8_t align) {
    TagStream t;
    t.background({255, 255, 255});
    defineBlockFont(t, 1, 2);
    EditTextOptions o;
    o.height = 30 * 20;
    o.multiline = o.wordWrap = o.layout = true;
    o.align = align;
    o.text = "IT IT IT IT IT IT IT IT IT IT";
    defineOutlineField(t, 2, 20, 20, 250, 300, o);
    t.place(1, 2);
    t.showFrame();
    return stillOf(writeMovie(t), 0);
  };
  const QImage justified = movie(3), left = movie(0);
  // Six words fit a line (241 px of 246): the right end of the first
  // line, before the gutter.
  const QRect lineEnd(250, 25, 16, 20);
  EXPECT_GT(inkPixels(justified, lineEnd), 20);
  EXPECT_EQ(inkPixels(left, lineEnd), 0);
  // Both start at the left, and the last line is not stretched.
  EXPECT_GT(inkPixels(justified, QRect(22, 25, 10, 20)), 20);
  const int bands = inkBands(justified, QRect(20, 20, 250, 300));
  ASSERT_GE(bands, 2);
  EXPECT_EQ(bands, inkBands(left, QRect(20, 20, 250, 300)));
  EXPECT_EQ(inkPixels(justified, QRect(250, 60, 16, 200)), 0);  // the last line is not stretched
}

// A field that sizes itself to its text shows all of it in a box of its
// size, its left edge where it was, the lines aligned inside it; the
// pointer finds it there. A wrapping one keeps its width and takes its
// lines' height.
TEST(EditText, FieldsThatSizeThemselvesFitTheirText) {
  const Rgba kBackground{0x80, 0x80, 0x80, 0xFF};
  auto movie = [&](uint8_t align, bool autoSize, bool wraps, const char* text) {
    TagStream t;
    t.background({kBackground.r, kBackground.g, kBackground.b});
    defineBlockFont(t, 1, 2);
    EditTextOptions o;
    o.height = 30 * 20;
    o.layout = o.border = o.multiline = true;
    o.wordWrap = wraps;
    o.autoSize = autoSize;
    o.align = align;
    o.text = text;
    if (wraps) {
      defineOutlineField(t, 2, 200, 20, 150, 300, o);
    } else {
      defineOutlineField(t, 2, 200, 20, 40, 20, o);
    }
    t.place(1, 2);
    t.showFrame();
    return writeMovie(t);
  };
  const QColor background(kBackground.r, kBackground.g, kBackground.b);
  auto boxed = [&](const QImage& frame, int x, int y) { return frame.pixelColor(x, y) != background; };
  // "IT IT IT" is about 105 px; "IT" below it goes where the line's
  // alignment puts it in the box: the left, the right or the middle.
  const QRect second[] = {QRect(204, 60, 20, 12), QRect(283, 60, 20, 12), QRect(244, 60, 20, 12)};
  for (uint8_t align : {0, 1, 2}) {
    SCOPED_TRACE(align);
    const QImage frame = stillOf(movie(align, true, false, "IT IT IT\rIT"), 0);
    for (int x : {210, 300}) EXPECT_TRUE(boxed(frame, x, 30)) << x;
    for (int x : {195, 340}) EXPECT_FALSE(boxed(frame, x, 30)) << x;
    EXPECT_TRUE(boxed(frame, 210, 70));  // taller than the 20 px declared
    EXPECT_FALSE(boxed(frame, 210, 100));
    for (uint8_t other : {0, 1, 2}) EXPECT_EQ(inkPixels(frame, second[other]) > 20, other == align) << int(other);
  }
  // Trailing spaces are part of the box: right-aligned, the text still
  // starts at its left.
  const QImage spaced = stillOf(movie(1, true, false, "IT   "), 0);
  EXPECT_GT(inkPixels(spaced, QRect(204, 25, 5, 20)), 20);
  // As declared without the switch: cut at its 40 x 20 px.
  const QImage fixed = stillOf(movie(0, false, false, "IT IT IT"), 0);
  EXPECT_FALSE(boxed(fixed, 300, 30));
  EXPECT_FALSE(boxed(fixed, 210, 50));
  // Wrapping: as wide as declared, only as tall as its line.
  const QImage wrapped = stillOf(movie(0, true, true, "IT IT IT"), 0);
  EXPECT_TRUE(boxed(wrapped, 340, 30));
  EXPECT_FALSE(boxed(wrapped, 360, 30));
  EXPECT_FALSE(boxed(wrapped, 210, 200));

  swf::Player player(movieOf(movie(0, true, false, "IT IT IT")));
  player.pointerMoved(QPointF(300 * 20, 30 * 20));
  EXPECT_EQ(player.cursor(), swf::Player::Cursor::Text);
  player.pointerMoved(QPointF(340 * 20, 30 * 20));
  EXPECT_EQ(player.cursor(), swf::Player::Cursor::Arrow);
}

// Leading so negative that the lines would take less than no room: the
// field that sizes itself keeps a box of no height below its top edge
// rather than one reaching upwards.
TEST(EditText, ANegativeLeadingNeverTurnsTheBoxUpwards) {
  TagStream t;
  t.background({0x80, 0x80, 0x80});
  defineBlockFont(t, 1, 2);
  EditTextOptions o;
  o.height = 30 * 20;
  o.layout = o.border = o.multiline = o.autoSize = true;
  o.leading = -32000;
  o.text = "IT\rIT\rIT";
  defineOutlineField(t, 2, 200, 100, 40, 20, o);
  t.place(1, 2);
  t.showFrame();
  const QImage frame = stillOf(writeMovie(t), 0);
  const QColor background(0x80, 0x80, 0x80);
  for (int y : {20, 60, 95}) EXPECT_EQ(frame.pixelColor(210, y), background) << y;
  EXPECT_NE(frame.pixelColor(210, 100), background);  // its top edge stays
}
