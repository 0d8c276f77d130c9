// Fonts and static text: every font version draws the same letters alike,
// both record layouts read alike, glyphs land where the advances put them.

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "TextData.h"
#include "swf/define/FontTags.h"
#include "swf/define/TextTags.h"

using namespace swfwriter;

namespace {

const std::u16string kLine = u"ILOT0\u4E2D";

}  // namespace

TEST(StaticText, EveryFontVersionDrawsTheSameLetters) {
  const QImage reference = stillOf(textLineMovie(kLine, 2, 40, 20, 60, {0, 0, 0}), 0);
  struct Case {
    const char* name;
    Bytes movie;
  } cases[] = {
      {"DefineFont with DefineFontInfo", textLineMovie(kLine, 1, 40, 20, 60, {0, 0, 0})},
      {"DefineFont3", textLineMovie(kLine, 3, 40, 20, 60, {0, 0, 0})},
      {"the older record layout", textLineMovie(kLine, 2, 40, 20, 60, {0, 0, 0}, true)},
      {"DefineText", textLineMovie(kLine, 2, 40, 20, 60, {0, 0, 0}, false, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(compareImages(stillOf(c.movie, 0), reference, 24).pixelsOver, 4);
  }
  // Not a blank picture: the letters are there.
  EXPECT_GT(compareImages(reference, stillOf(textLineMovie(u"", 2, 40, 20, 60, {0, 0, 0}), 0), 24).pixelsOver, 2000);
}

TEST(StaticText, GlyphsLandWhereTheAdvancesSay) {
  // 40 px letters from x = 20 on a baseline at y = 60; a glyph unit is
  // 40 / 1024 px.
  const QImage line = stillOf(textLineMovie(kLine, 2, 40, 20, 60, {0x20, 0x30, 0xA0, 0xFF}), 0);
  const QColor ink(0x20, 0x30, 0xA0), paper(Qt::white);
  auto at = [&](double xUnits, double yUnits) {
    return line.pixelColor(static_cast<int>(20 + xUnits * 40 / 1024), static_cast<int>(60 + yUnits * 40 / 1024));
  };
  EXPECT_EQ(at(180, -300), ink);     // the I's stem
  EXPECT_EQ(at(320, -300), paper);   // between I and L
  const double o = 360 + 560;        // the O starts after I and L
  EXPECT_EQ(at(o + 150, -350), ink);    // its ring
  EXPECT_EQ(at(o + 350, -350), paper);  // its hole
  EXPECT_EQ(at(180, 80), paper);     // nothing below the baseline
}

TEST(Fonts, EachVersionReadsItsCodesNamesAndMetrics) {
  const std::vector<Glyph> glyphs = blockGlyphs();
  for (const int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    FontOptions o;
    o.version = version;
    o.bold = true;
    o.name = "Blocks";
    swf::Font font;
    ASSERT_TRUE(swf::parseFont(fontBody(7, version >= 3 ? blockGlyphs(20) : glyphs, o), version, font));
    if (version == 1) swf::applyFontInfo(fontInfoBody(7, glyphs, o, 2), 2, font);
    EXPECT_EQ(font.name, QStringLiteral("Blocks"));
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    ASSERT_EQ(font.glyphs.size(), glyphs.size());
    EXPECT_EQ(font.glyphOf('O'), 2);
    EXPECT_EQ(font.glyphOf(0x4E2D), 7);
    EXPECT_EQ(font.glyphOf('Z'), -1);
    EXPECT_EQ(font.unitsPerEm, version >= 3 ? 20480 : 1024);
    // The I's outline, in glyph units.
    const QRectF stem = font.glyphs[0].boundingRect();
    const double unit = version >= 3 ? 20 : 1;
    EXPECT_EQ(stem, QRectF(80 * unit, -700 * unit, 200 * unit, 700 * unit));
    if (version >= 2) {
      EXPECT_EQ(font.advances.at(2), 700 * unit);
      EXPECT_EQ(font.ascent, 880 * unit);
    }
  }
}

TEST(Fonts, DefineFontNameNamesTheFont) {
  TagStream t;
  FontOptions o;
  t.tag(48, fontBody(1, blockGlyphs(), o), true);
  Bytes name{1, 0};
  for (const char c : std::string("Block Letters\0(c) nobody", 25)) name.push_back(static_cast<uint8_t>(c));
  t.tag(88, name);
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t)));
  ASSERT_NE(player.definition().font(1), nullptr);
  EXPECT_EQ(player.definition().font(1)->name, QStringLiteral("Block Letters"));
  EXPECT_EQ(player.definition().font(2), nullptr);
}

TEST(StaticText, BodiesCutAnywhereReadWithoutHarm) {
  FontOptions o;
  const Bytes font = fontBody(1, blockGlyphs(), o);
  TextRecord r;
  r.font = 1;
  r.height = 400;
  r.color = Rgba{1, 2, 3, 4};
  r.glyphs = {{0, 100}, {5, 300}, {2, -40}};
  const Bytes text = textBody(2, {}, {}, {r, r}, 2, true);
  for (size_t cut = 0; cut <= font.size(); ++cut) {
    swf::Font f;
    swf::parseFont({font.data(), cut}, 2, f);
  }
  swf::Font whole;
  ASSERT_TRUE(swf::parseFont(font, 2, whole));
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    swf::StaticText t;
    if (swf::parseStaticText({text.data(), cut}, 2, t)) swf::buildStaticText(t, [&](uint16_t) { return &whole; });
  }
  swf::StaticText t;
  ASSERT_TRUE(swf::parseStaticText(text, 2, t));
  ASSERT_EQ(t.runs.size(), 4u);  // each record's glyphs in two records
  EXPECT_EQ(t.runs[1].x, 100);   // the second part goes on where the first ended
}
