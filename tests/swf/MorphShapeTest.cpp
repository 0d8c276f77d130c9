// Morph shapes: the start and the end drawn as the plain shapes they are,
// styles and edges in between by the ratio, one outline per ratio kept.

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "swf/define/MorphShapeTags.h"
#include "swf/read/TagCodes.h"

using namespace swfwriter;

namespace {

// A movie of the square-to-disc morph at `ratio`, or of `plain` drawn as a
// DefineShape3 when given.
Bytes squareMovie(int ratio, const ShapeBuilder* plain = nullptr) {
  const MorphPair m = squareToDisc(20, 20);
  TagStream t;
  t.background({255, 255, 255});
  if (plain) {
    t.defineShape(1, *plain, 3);
    t.place(1, 1);
  } else {
    t.defineMorphShape(1, m.start, m.end, 1);
    const ColorTransform none;
    const Matrix origin;
    t.placeObject2(1, 1, &origin, &none, ratio);
  }
  t.showFrame();
  return writeMovie(t);
}

}  // namespace

TEST(MorphShapes, EndsLookLikeTheShapesTheyAre) {
  const MorphPair m = squareToDisc(20, 20);
  struct Case {
    const char* name;
    int ratio;
    const ShapeBuilder* plain;
  } cases[] = {{"start", 0, &m.start}, {"end", 65535, &m.end}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage morph = stillOf(squareMovie(c.ratio), 0), plain = stillOf(squareMovie(0, c.plain), 0);
    // A straight side drawn as a curve may round its antialiasing apart.
    EXPECT_LE(compareImages(morph, plain, 24).pixelsOver, 20);
  }
  // And between them, neither.
  EXPECT_GT(compareImages(stillOf(squareMovie(32768), 0), stillOf(squareMovie(0, &m.start), 0), 24).pixelsOver, 500);
}

TEST(MorphShapes, StylesMixByTheRatio) {
  // Half way: the fill half red and half a translucent blue, over white.
  const QImage half = stillOf(squareMovie(32768), 0);
  const int alpha = (0xFF + 0xA0 + 1) / 2;
  auto over = [&](int a, int b) { return ((a + b + 1) / 2 * alpha + 255 * (255 - alpha)) / 255; };
  const QColor centre = half.pixelColor(70, 70);
  EXPECT_NEAR(centre.red(), over(0xD0, 0x30), 2);
  EXPECT_NEAR(centre.green(), over(0x30, 0x60), 2);
  EXPECT_NEAR(centre.blue(), over(0x30, 0xD0), 2);

  // The line widens from 2 to 10 pixels.
  swf::Player player(movieOf(squareMovie(0)));
  EXPECT_EQ(player.definition().shape(1, 21845)->layers.at(0).lines.at(0).width, 40 + 160 / 3);
}

TEST(MorphShapes, OneOutlinePerRatioBuiltOnceAndKept) {
  swf::Player player(movieOf(squareMovie(100)));
  const swf::MovieDefinition& d = player.definition();
  const swf::Shape* atFirst = d.shape(1, 10000);
  ASSERT_NE(atFirst, nullptr);
  EXPECT_EQ(d.shape(1, 10000), atFirst);
  const swf::Shape* atSecond = d.shape(1, 20000);
  EXPECT_NE(atSecond, atFirst);
  EXPECT_EQ(d.shape(1, 10000), atFirst);
  EXPECT_NE(atSecond->layers.at(0).fills.at(0).color, atFirst->layers.at(0).fills.at(0).color);
  // The end (ratio 65535) is kept apart from every other ratio.
  const swf::Rgba end = d.shape(1, 65535)->layers.at(0).fills.at(0).color;
  EXPECT_EQ(end, (swf::Rgba{0x30, 0x60, 0xD0, 0xA0}));
  EXPECT_EQ(d.shape(1, 0)->layers.at(0).fills.at(0).color, (swf::Rgba{0xD0, 0x30, 0x30, 0xFF}));
}

// A morph shape tweened through many ratios lets its own oldest ratios go,
// within its share of the shape memory, and leaves the other shapes built.
TEST(MorphShapes, ManyRatiosLetTheirOldestGoNotTheOtherShapes) {
  const MorphPair m = squareToDisc(20, 20);
  TagStream t;
  t.background({255, 255, 255});
  t.defineMorphShape(1, m.start, m.end, 1);
  t.defineShape(2, m.start, 3);
  t.showFrame();
  const std::shared_ptr<const swf::Movie> movie = movieOf(writeMovie(t));
  const swf::MovieDefinition d(movie, 256 << 10);
  const swf::Shape* plain = d.shape(2);
  ASSERT_NE(plain, nullptr);
  const uint64_t generation = d.shapeGeneration();
  for (int ratio = 0; ratio < 20000; ratio += 4) ASSERT_NE(d.shape(1, ratio), nullptr);
  EXPECT_EQ(d.shapeGeneration(), generation);
  EXPECT_EQ(d.shape(2), plain);
  // The latest ratio is kept; an early one is built again, the same.
  const swf::Shape* latest = d.shape(1, 19996);
  EXPECT_EQ(d.shape(1, 19996), latest);
  const swf::Shape* early = d.shape(1, 4);
  const swf::MovieDefinition fresh(movie);
  EXPECT_EQ(early->layers.at(0).fills.at(0).color, fresh.shape(1, 4)->layers.at(0).fills.at(0).color);
  EXPECT_EQ(early->elementCount, fresh.shape(1, 4)->elementCount);
  EXPECT_NE(early->serial, latest->serial);
}

TEST(MorphShapes, EndWithFewerEdgesKeepsTheRestAsAtTheStart) {
  MorphPair m = squareToDisc(0, 0);
  ShapeBuilder shortEnd;
  shortEnd.addFill(FillStyle::solid({0, 0, 255}));
  shortEnd.addLine(LineStyle::solid(20, {0, 0, 0}));
  shortEnd.moveTo(0, 0);
  shortEnd.lineTo(4000, 0);  // one edge, moved to twice the length
  const Bytes body = m.start.encodeMorph(shortEnd, 1, 1);
  swf::MorphShape parsed;
  ASSERT_TRUE(swf::parseMorphShape(body, 1, parsed));
  EXPECT_EQ(parsed.startEdges.size(), 4u);
  ASSERT_EQ(parsed.endEdges.size(), 1u);
  const swf::Shape end = swf::morphAt(parsed, 65535);
  // The outline and half the line.
  EXPECT_NEAR(end.drawnBounds.left(), -10, 2);
  EXPECT_NEAR(end.drawnBounds.right(), 4010, 2);
  EXPECT_NEAR(end.drawnBounds.bottom(), 2010, 2);

  // Cut anywhere, a body reads or fails without harm.
  for (size_t cut = 0; cut < body.size(); ++cut) {
    swf::MorphShape partial;
    if (swf::parseMorphShape({body.data(), cut}, 1, partial)) swf::morphAt(partial, 30000);
  }
}
