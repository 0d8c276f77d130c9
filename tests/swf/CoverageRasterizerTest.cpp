// The engine's own filler against QPainter: the same outlines and paint,
// drawn both ways, must give the same picture up to antialiasing rounding.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <limits>

#include "EngineFixtures.h"
#include "swf/draw/CoverageRasterizer.h"
#include "swf/draw/Paint.h"

namespace {

using swf::CoverageRasterizer;

// Pixels off by more than a few levels count as different.
swfwriter::ImageDifference compare(const QImage& a, const QImage& b) { return swfwriter::compareImages(a, b, 4); }

QImage blank(QSize size, QImage::Format format = QImage::Format_RGB32) {
  QImage image(size, format);
  image.fill(QColor(0x20, 0x40, 0x80));
  return image;
}

QPainterPath polygon(std::initializer_list<QPointF> points, Qt::FillRule rule = Qt::OddEvenFill) {
  QPainterPath p;
  p.setFillRule(rule);
  p.addPolygon(QPolygonF(points));
  p.closeSubpath();
  return p;
}

QPainterPath star(Qt::FillRule rule) {
  QPolygonF points;
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    points << QPointF(100 + 80 * std::cos(a), 100 + 80 * std::sin(a));
  }
  QPainterPath p;
  p.setFillRule(rule);
  p.addPolygon(points);
  p.closeSubpath();
  return p;
}

QPainterPath frameWithHole() {
  QPainterPath p = polygon({{20.3, 20.7}, {180.2, 20.7}, {180.2, 170.5}, {20.3, 170.5}});
  p.addPolygon(QPolygonF({{60.5, 60.25}, {140.75, 60.25}, {120, 140}, {60.5, 130}}));
  p.closeSubpath();
  return p;
}

struct FillCase {
  const char* name;
  QPainterPath path;
  QTransform transform;
  QRgb color;
  QSize size = {200, 200};
  QImage::Format format = QImage::Format_RGB32;
};

TEST(CoverageRasterizer, FillsAsQPainterDoes) {
  const QTransform turned = QTransform().translate(100, 100).rotate(33).scale(1.3, 0.7).translate(-100, -100);
  const FillCase cases[] = {
      {"star, even-odd", star(Qt::OddEvenFill), {}, qRgb(0xE0, 0x10, 0x10)},
      {"star, nonzero", star(Qt::WindingFill), {}, qRgb(0xE0, 0x10, 0x10)},
      {"frame with a hole", frameWithHole(), {}, qRgb(0x10, 0xC0, 0x30)},
      {"turned and sheared", frameWithHole(), turned, qRgb(0xF0, 0xF0, 0x20)},
      {"half transparent", star(Qt::WindingFill), turned, qRgba(0xFF, 0xFF, 0xFF, 0x80)},
      {"over every side of the image", polygon({{-50.5, 30}, {120, -40.25}, {260, 90}, {100, 260.5}}), {},
       qRgb(0x90, 0x20, 0xA0)},
      {"far larger than the image", polygon({{-1e7, -1e7}, {1e7, -1e7}, {0, 1e7}}), {}, qRgb(0x30, 0x30, 0x30)},
      // An edge far flatter than a float can slope: no slope, no harm.
      {"an edge of almost no height", polygon({{0, 0}, {190, 1e-37}, {190, 50}, {0, 50}}), {}, qRgb(0x10, 0x80, 0xF0)},
      {"slivers thinner than a pixel", polygon({{10, 10}, {190, 10.3}, {190, 10.6}, {10, 190}, {10.4, 190}}), {},
       qRgb(0xFF, 0xFF, 0xFF)},
      // Taller than one band of rows: the sums carry over band boundaries.
      {"across bands", star(Qt::OddEvenFill), QTransform::fromScale(3, 12), qRgb(0xE0, 0x80, 0x10), {600, 2400}},
      {"premultiplied image", star(Qt::WindingFill), turned, qRgba(0x40, 0xFF, 0x40, 0xA0), {200, 200},
       QImage::Format_ARGB32_Premultiplied},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    QImage expected = blank(c.size, c.format);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setTransform(c.transform);
      painter.fillPath(c.path, QColor::fromRgba(c.color));
    }
    QImage ours = blank(c.size, c.format);
    CoverageRasterizer raster;
    raster.setTarget(ours.bits(), ours.bytesPerLine(), ours.rect());
    ASSERT_TRUE(raster.fill(c.path, c.transform, c.color));
    const swfwriter::ImageDifference d = compare(ours, expected);
    EXPECT_LE(d.pixelsOver, c.size.width() * c.size.height() / 2000) << "worst " << d.worstChannel;
    EXPECT_LE(d.worstChannel, 40);
  }
}

TEST(CoverageRasterizer, KeepsInsideItsClip) {
  QImage image = blank({100, 100});
  const QImage before = image;
  CoverageRasterizer raster;
  raster.setTarget(image.bits(), image.bytesPerLine(), QRect(20, 30, 40, 25));
  ASSERT_TRUE(raster.fill(polygon({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}), {}, qRgb(255, 0, 0)));
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 20 && x < 60 && y >= 30 && y < 55;
      ASSERT_EQ(image.pixel(x, y), inside ? qRgb(255, 0, 0) : before.pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(CoverageRasterizer, DrawsNothingForUnusableInput) {
  QImage image = blank({64, 64});
  const QImage before = image;
  CoverageRasterizer raster;
  raster.setTarget(image.bits(), image.bytesPerLine(), image.rect());
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(raster.fill(polygon({{nan, 10}, {50, nan}, {inf, inf}}), {}, qRgb(255, 0, 0)));
  EXPECT_TRUE(raster.fill(polygon({{10, 10}, {50, 10}, {30, 50}}), QTransform(nan, 0, 0, nan, 0, 0), qRgb(255, 0, 0)));
  EXPECT_TRUE(raster.fill(polygon({{10, 10}, {50, 10}, {30, 50}}), {}, qRgba(255, 0, 0, 0)));
  EXPECT_TRUE(raster.fill(QPainterPath(), {}, qRgb(255, 0, 0)));
  EXPECT_EQ(image, before);
  // Points so far out that their differences overflow still fill their
  // side of the line through them.
  EXPECT_TRUE(raster.fill(polygon({{-1e200, -1e200}, {1e200, 1e200}, {-1e200, 1e200}}), {}, qRgb(255, 0, 0)));
  EXPECT_EQ(image.pixel(10, 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(50, 10), before.pixel(50, 10));
  image = before;
  // Curves are the caller's to flatten.
  QPainterPath curved;
  curved.quadTo(QPointF(60, 0), QPointF(60, 60));
  EXPECT_FALSE(raster.fill(curved, {}, qRgb(255, 0, 0)));
  EXPECT_EQ(image, before);
}

swf::FillStyle gradient(swf::FillStyle::Kind kind, uint8_t spread) {
  swf::FillStyle f;
  f.kind = kind;
  f.spread = spread;
  f.focalPoint = 0.6;
  // The square's -16384..16384 over 60 pixels, centred in the image.
  f.matrix = QTransform(30 / 16384.0, 0, 0, 22 / 16384.0, 100, 80);
  f.stops = {{0, {0xFF, 0, 0, 0xFF}}, {100, {0xFF, 0xFF, 0, 0xFF}}, {200, {0, 0, 0xFF, 0x80}}, {255, {0, 0x80, 0, 0xFF}}};
  return f;
}

swf::FillStyle linearLight(swf::FillStyle f) {
  f.interpolation = swf::FillStyle::LinearRgb;
  return f;
}

TEST(CoverageRasterizer, PaintsGradientsAsTheirBrushes) {
  using Kind = swf::FillStyle::Kind;
  struct Case {
    const char* name;
    swf::FillStyle fill;
    int percentOff;  // pixels allowed off by more than a few levels
  };
  // Colours are sampled at different steps (256 against QPainter's 1024),
  // and each ring of a repeat wraps at a place a fraction of a pixel apart.
  const Case cases[] = {
      {"linear, pad", gradient(Kind::Linear, swf::FillStyle::Pad), 1},
      {"linear, reflect", gradient(Kind::Linear, swf::FillStyle::Reflect), 1},
      {"linear, repeat", gradient(Kind::Linear, swf::FillStyle::Repeat), 3},
      {"radial, pad", gradient(Kind::Radial, swf::FillStyle::Pad), 1},
      {"radial, reflect", gradient(Kind::Radial, swf::FillStyle::Reflect), 1},
      {"focal, pad", gradient(Kind::FocalRadial, swf::FillStyle::Pad), 1},
      {"focal, repeat", gradient(Kind::FocalRadial, swf::FillStyle::Repeat), 3},
      {"linear light", linearLight(gradient(Kind::Linear, swf::FillStyle::Pad)), 1},
  };
  const QPainterPath area = polygon({{5, 5}, {195, 12}, {190, 150}, {10, 155}});
  const QTransform turned = QTransform().translate(100, 80).rotate(20).translate(-100, -80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage expected = blank({200, 160});
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setTransform(turned);
      painter.fillPath(area, swf::makeBrush(c.fill));
    }
    QImage ours = blank({200, 160});
    std::array<QRgb, 256> colors;
    ASSERT_TRUE(swf::gradientColors(c.fill, {}, colors));
    swf::GradientPaint paint;
    paint.form = c.fill.kind == Kind::Linear ? swf::GradientPaint::Form::Linear
                 : c.fill.kind == Kind::Radial ? swf::GradientPaint::Form::Radial
                                               : swf::GradientPaint::Form::Focal;
    paint.spread = c.fill.spread;
    paint.focal = c.fill.focalPoint;
    paint.toSquare = (c.fill.matrix * turned).inverted() * QTransform::fromScale(1 / 16384.0, 1 / 16384.0);
    paint.colors = &colors;
    CoverageRasterizer raster;
    raster.setTarget(ours.bits(), ours.bytesPerLine(), ours.rect());
    ASSERT_TRUE(raster.fill(area, turned, paint));
    const swfwriter::ImageDifference d = compare(ours, expected);
    EXPECT_LE(d.pixelsOver, 200 * 160 * c.percentOff / 100) << "worst " << d.worstChannel;
  }
}

TEST(CoverageRasterizer, GradientColoursFollowTheStopsAndTheColourTransform) {
  swf::FillStyle f = gradient(swf::FillStyle::Kind::Linear, swf::FillStyle::Pad);
  f.stops = {{255, {0, 0, 0xFF, 0xFF}}, {0, {0xFF, 0, 0, 0xFF}}};  // stored out of order
  std::array<QRgb, 256> colors;
  ASSERT_TRUE(swf::gradientColors(f, {}, colors));
  EXPECT_EQ(colors[0], qRgb(0xFF, 0, 0));
  EXPECT_EQ(colors[255], qRgb(0, 0, 0xFF));
  EXPECT_EQ(colors[128], qRgb(0x7F, 0, 0x80));
  swf::ColorTransform halfAlpha;
  halfAlpha.mulA = 0.5;
  ASSERT_TRUE(swf::gradientColors(f, halfAlpha, colors));
  EXPECT_EQ(colors[0], qRgba(0x80, 0, 0, 0x80));  // premultiplied
  // In linear light the middle is the sRGB value of half the light: 188.
  f.interpolation = swf::FillStyle::LinearRgb;
  ASSERT_TRUE(swf::gradientColors(f, {}, colors));
  EXPECT_EQ(colors[0], qRgb(0xFF, 0, 0));
  EXPECT_NEAR(qRed(colors[128]), 188, 1);
  EXPECT_NEAR(qBlue(colors[128]), 188, 1);
  f.stops.clear();
  EXPECT_FALSE(swf::gradientColors(f, {}, colors));
  EXPECT_FALSE(swf::gradientColors(swf::FillStyle{}, {}, colors));
}

// The renderer draws straight into 32-bit images and through QPainter
// otherwise; a clip rectangle on the painter, set at fractional places and
// at any pixel density, must cut both at the same pixels.
TEST(CoverageRasterizer, RendererKeepsToThePaintersClipLikeQPainter) {
  using namespace swfwriter;
  TagStream t;
  ShapeBuilder square;
  square.rect(-2000, -2000, 20000, 20000, square.addFill(FillStyle::solid({0xE0, 0x10, 0x10})));
  t.defineShape(1, square);
  t.place(1, 1);
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t, {'F', 10, {0, 4000, 0, 3000}, 12})));
  const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
  struct Case {
    double density;
    QRectF clip;
  };
  // Some with sides that fall on half pixels at their density.
  const Case cases[] = {{1, {10.3, 20.6, 130.5, 90.45}},  {1.5, {10.3, 20.6, 130.5, 90.45}},
                        {2, {10.3, 20.6, 130.5, 90.45}},  {1.5, {10.7, 13.7, 50.3, 40.24}},
                        {1.5, {1.4, 4.4, 79.6, 63.68}},   {1.75, {3.1, 7.7, 120.9, 80.3}},
                        {1.25, {0.2, 0.6, 199.4, 149.2}}, {1, {12.5, 30.5, 100, 60}}};
  for (const Case& c : cases) {
    const double density = c.density;
    const QRectF clip = c.clip;
    SCOPED_TRACE(::testing::Message() << density << " " << clip.x() << "," << clip.y() << " " << clip.width() << "x"
                                      << clip.height());
    auto draw = [&](QImage::Format format) {
      QImage image(QSize(200, 150) * density, format);
      image.setDevicePixelRatio(density);
      image.fill(Qt::black);
      QPainter painter(&image);
      painter.setClipRect(clip);
      player.draw(painter, toImage);
      painter.end();
      return image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage direct = draw(QImage::Format_RGB32);
    const QImage painted = draw(QImage::Format_RGB888);  // drawn by QPainter
    EXPECT_EQ(direct, painted);
    EXPECT_EQ(direct.pixel(clip.center().x() * density, clip.center().y() * density), qRgb(0xE0, 0x10, 0x10));
  }
}

// Curves are flattened finely enough for the direction they are stretched
// most: a circle squashed to a thin ellipse keeps its round ends.
TEST(CoverageRasterizer, RendererFlattensSquashedCurvesFinely) {
  using namespace swfwriter;
  TagStream t;
  ShapeBuilder circle;
  circle.circle(0, 0, 700, circle.addFill(FillStyle::solid({0xF0, 0xF0, 0xF0})));
  t.defineShape(1, circle);
  t.place(1, 1, {4, 0.25, 0, 0, 3000, 2000});  // a circle squashed to a 240 x 15 pixel ellipse
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t, {'F', 10, {0, 6000, 0, 4000}, 12})));
  const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
  QImage ours = blank({300, 200});
  {
    QPainter painter(&ours);
    player.draw(painter, toImage);
  }
  // The reference: the outline cut into pieces far finer than a pixel.
  const QTransform toPixels = player.stage().displayList().at(0).matrix * toImage;
  QPainterPath fine;
  for (const QPolygonF& p : player.definition().shape(1)->layers.at(0).fillPaths.at(0).toSubpathPolygons(toPixels * 64)) {
    fine.addPolygon(QTransform::fromScale(1 / 64.0, 1 / 64.0).map(p));
  }
  QImage expected = blank({300, 200});
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(fine, QColor(0xF0, 0xF0, 0xF0));
  }
  // Flattened for the average stretch, the ends go visibly flat (worst
  // about 80, 450 pixels off).
  const swfwriter::ImageDifference d = compare(ours, expected);
  EXPECT_LE(d.worstChannel, 40);
  EXPECT_LE(d.pixelsOver, 100);
}

// Sprites inside sprites, each stretching x and squashing y, bring an edge
// of a shape down to a height no float slope can span.
TEST(CoverageRasterizer, RendererSurvivesEdgesSquashedFlat) {
  using namespace swfwriter;
  TagStream t;
  ShapeBuilder wedge;
  wedge.setFill1(wedge.addFill(FillStyle::solid({0xFF, 0, 0})));
  wedge.moveTo(0, 0);
  wedge.lineTo(10000, 1);
  wedge.lineTo(0, 20000);
  wedge.lineTo(0, 0);
  t.defineShape(1, wedge);
  uint16_t inner = 1;
  for (uint16_t id = 2; id <= 5; ++id) {
    TagStream sprite;
    sprite.place(1, inner, {16383, 1 / 65536.0, 0, 0, 0, 0});
    sprite.showFrame();
    t.defineSprite(id, sprite);
    inner = id;
  }
  t.place(1, inner);
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t, {'F', 10, {0, 4000, 0, 3000}, 12})));
  QImage image = blank({200, 150});
  {
    QPainter painter(&image);
    player.draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
  }
  // What shows of the wedge is a sliver along the top row, if anything.
  EXPECT_EQ(image.pixel(100, 75), blank({1, 1}).pixel(0, 0));
}

}  // namespace
