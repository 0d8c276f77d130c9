#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SwfWriter.h"
#include "swf/define/ShapeTags.h"
#include "swf/draw/Paint.h"

using namespace swfwriter;

namespace {

swf::Shape parsed(const ShapeBuilder& b, int version) {
  const Bytes body = b.encode(version, 7);
  swf::Shape shape;
  EXPECT_TRUE(swf::parseShape(body, version, shape));
  return shape;
}

struct Segment {
  int32_t x0, y0, x1, y1;
  int fill0, fill1;
};

// A square 0..1000 with a hole 400..600, each edge with the fill on the side
// its direction says.
const std::vector<Segment> kHoledSquare = {
    {0, 0, 1000, 0, 0, 1},       {1000, 0, 1000, 1000, 0, 1}, {0, 1000, 1000, 1000, 1, 0},
    {0, 0, 0, 1000, 1, 0},       {400, 400, 600, 400, 1, 0},  {600, 400, 600, 600, 1, 0},
    {600, 600, 400, 600, 1, 0},  {400, 600, 400, 400, 1, 0}};

}  // namespace

TEST(Shapes, EdgesInAnyOrderAndDirectionFillTheSameRegion) {
  std::mt19937 random(7);
  std::vector<Segment> edges = kHoledSquare;
  for (int round = 0; round < 20; ++round) {
    std::shuffle(edges.begin(), edges.end(), random);
    ShapeBuilder b;
    b.addFill(FillStyle::solid({200, 0, 0}));
    for (Segment e : edges) {
      if (random() % 2) {  // the same edge drawn backwards swaps its sides
        std::swap(e.x0, e.x1);
        std::swap(e.y0, e.y1);
        std::swap(e.fill0, e.fill1);
      }
      b.setFill0(e.fill0);
      b.setFill1(e.fill1);
      b.moveTo(e.x0, e.y0);
      b.lineTo(e.x1, e.y1);
    }
    const swf::Shape shape = parsed(b, 2);
    ASSERT_EQ(shape.layers.size(), 1u);
    const QPainterPath& region = shape.layers[0].fillPaths.at(0);
    EXPECT_TRUE(region.contains(QPointF(200, 200)));
    EXPECT_TRUE(region.contains(QPointF(800, 500)));
    EXPECT_FALSE(region.contains(QPointF(500, 500))) << "the hole is filled";
    EXPECT_FALSE(region.contains(QPointF(1100, 500)));
    // Every edge ends up in one closed outline: two outlines, four edges each.
    int moves = 0;
    for (int i = 0; i < region.elementCount(); ++i) moves += region.elementAt(i).isMoveTo();
    EXPECT_EQ(moves, 2);
  }
}

TEST(Shapes, NewStyleArraysMakeLayersDrawnInOrder) {
  ShapeBuilder b;
  b.rect(0, 0, 100, 100, b.addFill(FillStyle::solid({255, 0, 0})));
  b.newStyles();
  b.rect(50, 50, 100, 100, b.addFill(FillStyle::solid({0, 0, 255})), b.addLine(LineStyle::solid(40, {0, 0, 0})));
  const swf::Shape shape = parsed(b, 3);
  ASSERT_EQ(shape.layers.size(), 2u);
  EXPECT_EQ(shape.layers[0].fills.at(0).color, (swf::Rgba{255, 0, 0, 255}));
  EXPECT_EQ(shape.layers[1].fills.at(0).color, (swf::Rgba{0, 0, 255, 255}));
  EXPECT_TRUE(shape.layers[0].fillPaths[0].contains(QPointF(25, 25)));
  EXPECT_TRUE(shape.layers[1].fillPaths[0].contains(QPointF(125, 125)));
  EXPECT_FALSE(shape.layers[1].fillPaths[0].contains(QPointF(25, 25)));
  EXPECT_FALSE(shape.layers[1].linePaths.at(0).isEmpty());
}

TEST(Shapes, StylesAreReadAsEachVersionStoresThem) {
  for (int version = 1; version <= 4; ++version) {
    SCOPED_TRACE(version);
    ShapeBuilder b;
    LineStyle line = LineStyle::solid(60, {1, 2, 3, 100});
    line.join = 2;
    line.miterLimit = 5.5;
    line.startCap = 1;
    line.endCap = 2;
    line.noHScale = true;
    b.rect(0, 0, 100, 100, b.addFill(FillStyle::solid({10, 20, 30, 40})), b.addLine(line));
    const swf::Shape shape = parsed(b, version);
    const swf::ShapeLayer& layer = shape.layers.at(0);
    // Colours carry alpha from DefineShape3 on.
    EXPECT_EQ(layer.fills.at(0).color, (swf::Rgba{10, 20, 30, static_cast<uint8_t>(version >= 3 ? 40 : 255)}));
    const swf::LineStyle& l = layer.lines.at(0);
    EXPECT_EQ(l.width, 60);
    EXPECT_EQ(l.color.a, version >= 3 ? 100 : 255);
    if (version == 4) {
      EXPECT_EQ(l.join, swf::LineStyle::MiterJoin);
      EXPECT_DOUBLE_EQ(l.miterLimit, 5.5);
      EXPECT_EQ(l.startCap, swf::LineStyle::NoCap);
      EXPECT_EQ(l.endCap, swf::LineStyle::SquareCap);
      EXPECT_TRUE(l.noHScale);
      EXPECT_TRUE(swf::makePen(l).isCosmetic());
    } else {
      EXPECT_EQ(l.join, swf::LineStyle::RoundJoin);
    }
  }
}

TEST(Shapes, CurvesAreQuadraticAndLinesFollowTheirEdges) {
  ShapeBuilder b;
  b.setLine(b.addLine(LineStyle::solid(20, {0, 0, 0})));
  b.moveTo(0, 0);
  b.curveTo(500, 1000, 1000, 0);
  b.lineTo(1000, 500);
  const swf::Shape shape = parsed(b, 3);
  const QPainterPath& stroke = shape.layers.at(0).linePaths.at(0);
  // One sub-path: the line goes on from where the curve ended.
  int moves = 0;
  for (int i = 0; i < stroke.elementCount(); ++i) moves += stroke.elementAt(i).isMoveTo();
  EXPECT_EQ(moves, 1);
  // The curve's midpoint is halfway to its control point.
  EXPECT_NEAR(stroke.pointAtPercent(0.25).y(), 500, 60);
  EXPECT_EQ(stroke.currentPosition(), QPointF(1000, 500));
}

TEST(Shapes, HostileBodiesNeverReadPastTheirEnd) {
  ShapeBuilder b;
  b.circle(0, 0, 1000, b.addFill(FillStyle::solid({1, 2, 3})), b.addLine(LineStyle::solid(20, {0, 0, 0})));
  const Bytes whole = b.encode(4, 1);
  // Every truncation parses (or is refused) without reading past the cut.
  for (size_t n = 0; n < whole.size(); ++n) {
    const Bytes cut(whole.begin(), whole.begin() + n);
    swf::Shape shape;
    swf::parseShape(cut, 4, shape);
  }
  // Style indices beyond the arrays, an unknown fill type, and coordinates
  // at the limits of 32 bits.
  ShapeBuilder wild;
  wild.setFill1(9);
  wild.setLine(5);
  wild.moveTo(INT32_MAX / 2, INT32_MIN / 2);
  wild.lineTo(INT32_MIN / 2, INT32_MAX / 2);
  wild.lineTo(0, 0);
  swf::Shape shape;
  EXPECT_TRUE(swf::parseShape(wild.encode(3, 1), 3, shape));
  EXPECT_TRUE(shape.layers.at(0).fillPaths.empty());
  Bytes unknownFill = b.encode(3, 1);
  const Bytes solidStyle = {1, 0x00, 1, 2, 3};  // one fill: solid, r g b
  auto at = std::search(unknownFill.begin(), unknownFill.end(), solidStyle.begin(), solidStyle.end());
  ASSERT_NE(at, unknownFill.end());
  at[1] = 0x77;
  EXPECT_FALSE(swf::parseShape(unknownFill, 3, shape));
}

// Flash writes the fill chosen for new style arrays in the same record that
// brings them, with the old index width.
TEST(Shapes, StylesChosenWithNewArraysApplyToThem) {
  Bytes body;
  putU16(body, 1);
  putRect(body, {0, 1000, 0, 1000});
  const Bytes blueArrays = {1, 0x00, 0, 0, 255, 0};  // one solid blue fill, no lines
  body.insert(body.end(), blueArrays.begin(), blueArrays.end());
  BitWriter w;
  w.ub(1, 4);  // fill index bits
  w.ub(0, 4);  // line index bits
  w.ub(0, 1);  // style change: new styles and fill 1
  w.ub(1, 1);
  w.ub(0, 1);
  w.ub(1, 1);
  w.ub(0, 1);
  w.ub(0, 1);
  w.ub(1, 1);  // fill 1 = 1, in the old width
  Bytes& bits = w.bytes();
  const Bytes redArrays = {1, 0x00, 255, 0, 0, 0};
  bits.insert(bits.end(), redArrays.begin(), redArrays.end());
  w.ub(1, 4);
  w.ub(0, 4);
  w.ub(0, 1);  // move to 0, 0
  w.ub(0b00001, 5);
  w.ub(1, 5);
  w.sb(0, 1);
  w.sb(0, 1);
  for (auto [dx, dy] : {std::pair{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}) {
    w.ub(1, 1);  // straight edge, general, 13 bits
    w.ub(1, 1);
    w.ub(11, 4);
    w.ub(1, 1);
    w.sb(dx, 13);
    w.sb(dy, 13);
  }
  w.ub(0, 6);
  body.insert(body.end(), w.bytes().begin(), w.bytes().end());

  swf::Shape shape;
  ASSERT_TRUE(swf::parseShape(body, 2, shape));
  ASSERT_EQ(shape.layers.size(), 2u);
  EXPECT_EQ(shape.layers[1].fills.at(0).color, (swf::Rgba{255, 0, 0, 255}));
  EXPECT_TRUE(shape.layers[1].fillPaths.at(0).contains(QPointF(500, 500)));
}
