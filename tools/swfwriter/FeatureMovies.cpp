/*
 * Builds small SWF movies, each exercising one area of the format: the edge and fill model,
 * gradients, strokes, sprites, clip layers, bitmaps, morphs, static text, buttons and edit fields.
 * Each builder starts a fresh TagStream, defines characters by id with ShapeBuilder and the tag
 * helpers, places them at depths, ends frames with showFrame and serialises with writeMovie. Every
 * pixel figure is multiplied by kPx, because shapes are in twips. allFeatureMovies gathers the ten
 * named movies, while textLineMovie and deviceTextMovie build one case from their arguments.
 */
#include "FeatureMovies.h"

#include <algorithm>
#include <cmath>

namespace swfwriter {
namespace {

constexpr int32_t kPx = 20;  // twips per pixel

// Alpha defaults to opaque, so only translucent colours pass a fourth value.
Rgba rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }

// A gradient matrix that maps the -16384..16384 square onto a box.
Matrix gradientBox(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The gradient square is 32768 units across, so dividing the box size by 32768 fits it exactly,
  // and the translation centres it. For example, a 160-pixel box is 3200 twips, which gives a
  // scale of 3200 / 32768, about 0.098.
  return {w / 32768.0, h / 32768.0, 0, 0, x + w / 2, y + h / 2};
}

// spread and interpolation default to 0. focal matters only for FillStyle::Focal fills.
FillStyle gradient(FillStyle::Type type, Matrix m, std::vector<GradientStop> stops, uint8_t spread = 0,
                   uint8_t interpolation = 0, double focal = 0) {
  FillStyle f;
  f.type = type;
  f.gradientMatrix = m;
  f.stops = std::move(stops);
  f.spread = spread;
  f.interpolation = interpolation;
  f.focalPoint = focal;
  return f;
}

// One straight edge with its own move, fills on its left and right.
void edge(ShapeBuilder& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill0, int fill1) {
  // Both fills are set before the move, so each edge starts its own path carrying its left and
  // right fill. An index of 0 means no fill on that side.
  s.setFill0(fill0);
  s.setFill1(fill1);
  s.moveTo(x0, y0);
  s.lineTo(x1, y1);
}

}  // namespace

FeatureMovie edgeModelMovie() {
  TagStream t;
  // Tags that change nothing on the stage, known and unknown, in short and
  // long form: the picture must be the same without them.
  t.tag(tags::FileAttributes, {0x08, 0, 0, 0});
  t.tag(tags::Metadata, {'<', 'x', '/', '>', 0}, true);
  t.tag(24, {});                                  // Protect
  t.tag(65, {0x00, 0x01, 0x0A, 0x00});            // ScriptLimits
  t.tag(56, {1, 0, 7, 0, 'a', 0});                // ExportAssets
  t.tag(999, Bytes(70, 0xEE));                    // unknown, long form
  t.background(rgb(0xFF, 0xFF, 0xFF));

  // A red square (40..200) with a square hole (90..150). Outer edges run
  // clockwise with the fill on their right, or backwards with it on their
  // left; hole edges run clockwise with the fill on their left. Drawn in no
  // particular order.
  ShapeBuilder holed;
  const int red = holed.addFill(FillStyle::solid(rgb(0xD0, 0x20, 0x20)));
  const int32_t a = 40 * kPx, b = 200 * kPx, c = 90 * kPx, d = 150 * kPx;
  // The eight edges are given out of order and each has its own move, so the red fill appears only
  // if the reader joins edges into outlines by their fill sides, not by drawing order.
  edge(holed, c, d, c, c, red, 0);  // hole, left side, upwards
  edge(holed, a, a, b, a, 0, red);  // outer top
  edge(holed, a, b, b, b, red, 0);  // outer bottom, backwards
  edge(holed, d, c, d, d, red, 0);  // hole right
  edge(holed, b, a, b, b, 0, red);  // outer right
  edge(holed, c, c, d, c, red, 0);  // hole top
  edge(holed, a, a, a, b, red, 0);  // outer left, backwards
  edge(holed, d, d, c, d, red, 0);  // hole bottom
  t.defineShape(1, holed, 3);
  t.place(1, 1);

  // Blue and green halves sharing their middle edge.
  ShapeBuilder halves;
  const int blue = halves.addFill(FillStyle::solid(rgb(0x20, 0x40, 0xD0)));
  const int green = halves.addFill(FillStyle::solid(rgb(0x20, 0xA0, 0x40)));
  const int32_t l = 240 * kPx, m = 320 * kPx, r = 400 * kPx, top = 40 * kPx, bottom = 200 * kPx;
  // The shared edge carries green as fill0 and blue as fill1, so one edge bounds both halves. Each
  // half's other three edges carry just its own fill.
  edge(halves, m, top, m, bottom, green, blue);  // shared, downwards: blue on its right (west)
  edge(halves, l, top, m, top, 0, blue);
  edge(halves, m, bottom, l, bottom, 0, blue);
  edge(halves, l, bottom, l, top, 0, blue);
  edge(halves, m, top, r, top, 0, green);
  edge(halves, r, top, r, bottom, 0, green);
  edge(halves, r, bottom, m, bottom, 0, green);
  // This shape is defined with version 2, while the other two use 3.
  t.defineShape(2, halves, 2);
  t.place(2, 2);

  // An orange disc, then new style arrays and a purple bar over it.
  ShapeBuilder layered;
  layered.circle(130 * kPx, 310 * kPx, 60 * kPx, layered.addFill(FillStyle::solid(rgb(0xF0, 0x90, 0x10))));
  // The bar's fill and line are added after newStyles, so they belong to the new style arrays, not
  // the ones the disc used.
  layered.newStyles();
  layered.rect(60 * kPx, 290 * kPx, 420 * kPx, 40 * kPx, layered.addFill(FillStyle::solid(rgb(0x80, 0x30, 0xA0))),
               layered.addLine(LineStyle::solid(4 * kPx, rgb(0x20, 0x20, 0x20))));
  t.defineShape(3, layered, 3);
  t.place(3, 3);
  t.showFrame();
  return {"edge_model", writeMovie(t), 0};
}

FeatureMovie gradientMovie() {
  TagStream t;
  t.background(rgb(0xF0, 0xF0, 0xF0));
  const std::vector<GradientStop> three = {{0, rgb(0xFF, 0, 0)}, {128, rgb(0xFF, 0xFF, 0)}, {255, rgb(0, 0, 0xFF)}};
  struct Box {
    int32_t x, y;
  };
  const int32_t w = 160 * kPx, h = 110 * kPx;
  // The eight boxes form a grid of columns at 20, 195 and 370 pixels and rows at 20, 150 and 280,
  // with the last cell left empty.
  const Box boxes[] = {{20, 20}, {195, 20}, {370, 20}, {20, 150}, {195, 150}, {370, 150}, {20, 280}, {195, 280}};
  std::vector<FillStyle> fills;
  auto box = [&](int i) { return gradientBox(boxes[i].x * kPx, boxes[i].y * kPx, w, h); };
  // The gradient square spans half the box for the spread modes, so the
  // pattern repeats or reflects across the other half.
  auto halfBox = [&](int i) { return gradientBox(boxes[i].x * kPx + w / 4, boxes[i].y * kPx, w / 2, h); };
  fills.push_back(gradient(FillStyle::Linear, halfBox(0), three, 0));  // pad
  fills.push_back(gradient(FillStyle::Linear, halfBox(1), three, 1));  // reflect
  fills.push_back(gradient(FillStyle::Linear, halfBox(2), three, 2));  // repeat
  fills.push_back(gradient(FillStyle::Radial, box(3), {{0, rgb(0xFF, 0xFF, 0xFF)}, {255, rgb(0x10, 0x60, 0x20)}}));
  fills.push_back(gradient(FillStyle::Focal, box(4), {{0, rgb(0xFF, 0xFF, 0xFF)}, {255, rgb(0x60, 0x10, 0x80)}}, 0, 0,
                           0.75));
  fills.push_back(gradient(FillStyle::Linear, box(5),
                           {{0, rgb(0xFF, 0, 0, 0xFF)}, {255, rgb(0, 0, 0xFF, 0x40)}}, 0, 1));  // linear light
  std::vector<GradientStop> fifteen;
  for (int i = 0; i < 15; ++i) {
    // The ratios are i * 255 / 14, giving 0, 18, 36 and so on up to 255. Dark stops alternate with
    // coloured ones, whose red rises by 18 each step.
    fifteen.push_back({static_cast<uint8_t>(i * 255 / 14),
                       i % 2 ? rgb(0x10, 0x10, 0x10) : rgb(static_cast<uint8_t>(i * 18), 0xC0, 0x40)});
  }
  fills.push_back(gradient(FillStyle::Linear, box(6), fifteen));
  fills.push_back(gradient(FillStyle::Linear, gradientBox(boxes[7].x * kPx, boxes[7].y * kPx, w, h),
                           {{0, rgb(0xFF, 0xFF, 0xFF)}, {255, rgb(0, 0, 0)}}, 0, 0));  // plain RGB, for comparison

  ShapeBuilder s;
  for (size_t i = 0; i < fills.size(); ++i) {
    s.rect(boxes[i].x * kPx, boxes[i].y * kPx, w, h, s.addFill(fills[i]));
  }
  t.defineShape(1, s, 4);
  t.place(1, 1);
  t.showFrame();
  return {"gradients", writeMovie(t), 0};
}

FeatureMovie linesMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xF0));
  ShapeBuilder s;
  // Each zigzag is three segments, 120 pixels wide and 60 high, so each corner tests the line's
  // join style.
  auto zigzag = [&](int32_t x, int32_t y, int line) {
    s.setLine(line);
    s.moveTo(x, y + 60 * kPx);
    s.lineTo(x + 40 * kPx, y);
    s.lineTo(x + 80 * kPx, y + 60 * kPx);
    s.lineTo(x + 120 * kPx, y);
  };
  const Rgba ink = rgb(0x20, 0x30, 0x80);
  // Join styles 0, 1 and 2 each get their own stroke 16 pixels wide, with a miter limit of 4.
  for (uint8_t join = 0; join < 3; ++join) {
    LineStyle l = LineStyle::solid(16 * kPx, ink);
    l.join = join;
    l.miterLimit = 4;
    zigzag((30 + join * 170) * kPx, 30 * kPx, s.addLine(l));
  }
  // Cap styles 0 to 2 each draw an 80-pixel horizontal segment, 20 pixels thick, in its own column
  // 170 pixels apart.
  for (uint8_t cap = 0; cap < 3; ++cap) {
    LineStyle l = LineStyle::solid(20 * kPx, rgb(0xA0, 0x30, 0x30));
    l.startCap = l.endCap = cap;
    s.setLine(s.addLine(l));
    s.moveTo((60 + cap * 170) * kPx, 140 * kPx);
    s.lineTo((140 + cap * 170) * kPx, 140 * kPx);
  }
  // A hairline, a quarter-pixel line (drawn a pixel wide) and a curve.
  s.setLine(s.addLine(LineStyle::solid(0, rgb(0, 0, 0))));
  s.moveTo(30 * kPx, 190 * kPx);
  s.lineTo(520 * kPx, 190 * kPx);
  s.setLine(s.addLine(LineStyle::solid(5, rgb(0, 0, 0))));
  s.moveTo(30 * kPx, 205 * kPx);
  s.lineTo(520 * kPx, 205 * kPx);
  // The stroke takes its paint from the gradient fill, spread across the 490 by 80 pixel box
  // around the curve.
  LineStyle gradientStroke = LineStyle::solid(24 * kPx, {});
  gradientStroke.fill = gradient(FillStyle::Linear, gradientBox(30 * kPx, 220 * kPx, 490 * kPx, 80 * kPx),
                                 {{0, rgb(0x00, 0x80, 0xFF)}, {255, rgb(0xFF, 0x40, 0x80)}});
  s.setLine(s.addLine(gradientStroke));
  s.moveTo(40 * kPx, 290 * kPx);
  s.curveTo(275 * kPx, 200 * kPx, 510 * kPx, 290 * kPx);
  t.defineShape(1, s, 4);
  t.place(1, 1);

  // The same small square twice, scaled up three times: a no-scale outline
  // keeps its width, a normal one grows.
  auto square = [&](bool noScale) {
    ShapeBuilder q;
    LineStyle l = LineStyle::solid(2 * kPx, rgb(0x10, 0x70, 0x10));
    l.noHScale = l.noVScale = noScale;
    l.join = 2;
    // Fill 0 leaves the square hollow, so only its outline is drawn.
    q.rect(0, 0, 20 * kPx, 20 * kPx, 0, q.addLine(l));
    return q;
  };
  t.defineShape(2, square(true), 4);
  t.defineShape(3, square(false), 4);
  // A scale of 3 with no rotation makes each 20-pixel square 60 pixels wide. Only the line's
  // no-scale flags differ between the two.
  t.place(2, 2, {3, 3, 0, 0, 150 * kPx, 310 * kPx});
  t.place(3, 3, {3, 3, 0, 0, 330 * kPx, 310 * kPx});
  t.showFrame();
  return {"lines", writeMovie(t), 0};
}

FeatureMovie spritesMovie() {
  TagStream t;
  t.background(rgb(0xE8, 0xF0, 0xFF));
  ShapeBuilder bar;
  bar.rect(0, 0, 60 * kPx, 20 * kPx, bar.addFill(FillStyle::solid(rgb(0x20, 0x60, 0xC0))),
           bar.addLine(LineStyle::solid(kPx, rgb(0, 0, 0))));
  t.defineShape(1, bar, 3);

  // Sprite 10: the bar steps right each of its three frames, then loops.
  TagStream stepper;
  // Frame by frame, the bar sits at x offsets of 0, 30 and 60 pixels.
  stepper.place(1, 1);
  stepper.showFrame();
  stepper.moveTo(1, Matrix::translate(30 * kPx, 0));
  stepper.showFrame();
  stepper.moveTo(1, Matrix::translate(60 * kPx, 0));
  stepper.showFrame();
  t.defineSprite(10, stepper);

  // Sprite 11: the stepper twice, once turned a quarter and tinted red.
  TagStream pair;
  pair.place(1, 10);
  // The form {0, 0, 1, -1} is a quarter turn, moved 40 pixels right and down.
  const Matrix turned{0, 0, 1, -1, 40 * kPx, 40 * kPx};
  ColorTransform tint;
  // With the multipliers at zero, only the added values remain, so the second stepper draws solid
  // (220, 40, 40) whatever the bar's own colour.
  tint.mulR = tint.mulG = tint.mulB = 0;
  tint.addR = 220;
  tint.addG = 40;
  tint.addB = 40;
  pair.placeObject2(2, 10, &turned, &tint);
  pair.showFrame();
  t.defineSprite(11, pair);

  t.place(1, 11, Matrix::translate(40 * kPx, 60 * kPx));
  const Matrix bigger{2, 2, 0, 0, 200 * kPx, 140 * kPx};
  ColorTransform half;
  // Alpha is multiplied by 128 / 256, which halves it.
  half.mulA = 128;
  t.placeObject2(2, 11, &bigger, &half);
  t.showFrame();
  t.showFrame();
  return {"sprites", writeMovie(t), 1};
}

FeatureMovie clipMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  ShapeBuilder stripes;
  const int grey = stripes.addFill(FillStyle::solid(rgb(0xC0, 0xC0, 0xC0)));
  // There are 11 stripes, each 25 pixels wide and 50 pixels apart, covering x from 0 to 550.
  for (int i = 0; i < 11; ++i) stripes.rect(i * 50 * kPx, 0, 25 * kPx, 400 * kPx, grey);
  t.defineShape(1, stripes, 3);
  ShapeBuilder disc;
  disc.circle(275 * kPx, 200 * kPx, 140 * kPx, disc.addFill(FillStyle::solid(rgb(0, 0, 0))));
  t.defineShape(2, disc, 3);
  ShapeBuilder band;
  band.rect(0, 150 * kPx, 550 * kPx, 100 * kPx, band.addFill(FillStyle::solid(rgb(0xE0, 0x50, 0x20))));
  t.defineShape(3, band, 3);
  ShapeBuilder post;
  post.rect(250 * kPx, 0, 50 * kPx, 400 * kPx, post.addFill(FillStyle::solid(rgb(0x30, 0x90, 0x30))));
  t.defineShape(4, post, 3);

  t.place(1, 1);
  const Matrix identity;
  t.placeObject2(2, 2, &identity, nullptr, -1, {}, 4);  // masks depths 3 and 4
  t.place(3, 3);
  // Depth 4 is the post shifted 100 pixels left, covering x 150 to 200. Depth 5 is shifted right
  // to 350 to 400, and it is drawn unmasked.
  t.place(4, 4, Matrix::translate(-100 * kPx, 0));
  t.place(5, 4, Matrix::translate(100 * kPx, 0));  // above the mask's reach
  t.showFrame();
  return {"clip_layers", writeMovie(t), 0};
}

// Makes a made-up but repeatable picture: a colour ramp with three solid discs. seed shifts the
// blue of the ramp and of the discs, and changes which row each disc sits on.
Pixels photoPixels(int width, int height, int seed) {
  Pixels p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = double(x) / width, v = double(y) / height;
      Rgba c{static_cast<uint8_t>(40 + 180 * u), static_cast<uint8_t>(60 + 150 * v),
             static_cast<uint8_t>((seed * 70 + static_cast<int>(120 * (1 - u))) % 256)};
      for (int disc = 0; disc < 3; ++disc) {
        // Disc k is centred at x = width * (0.2 + 0.3k) and one of three rows set by (k + seed) %
        // 3. Its radius is (0.12 + 0.04k) of the smaller side, and later discs paint over earlier
        // ones.
        const double cx = width * (0.2 + 0.3 * disc), cy = height * (0.3 + 0.2 * ((disc + seed) % 3));
        const double r = std::min(width, height) * (0.12 + 0.04 * disc);
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
          c = {static_cast<uint8_t>(230 - 60 * disc), static_cast<uint8_t>(50 + 80 * disc),
               static_cast<uint8_t>(30 + seed * 40)};
        }
      }
      p.at(x, y) = c;
    }
  }
  return p;
}

void defineBitmapRect(TagStream& t, uint16_t shapeId, uint16_t bitmapId, FillStyle::Type type, int x, int y, int w,
                      int h, double scale) {
  ShapeBuilder s;
  // The fill matrix makes one bitmap pixel scale screen pixels, with its origin at the rectangle's
  // corner. The rectangle is sized to match, so a 7 by 5 bitmap at scale 12 fills 84 by 60 pixels.
  const Matrix m{scale * kPx, scale * kPx, 0, 0, x * kPx, y * kPx};
  const int fill = s.addFill(FillStyle::bitmap(type, bitmapId, m));
  s.rect(x * kPx, y * kPx, static_cast<int32_t>(std::lround(w * scale * kPx)),
         static_cast<int32_t>(std::lround(h * scale * kPx)), fill);
  t.defineShape(shapeId, s, 3);
}

FeatureMovie bitmapsMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  ShapeBuilder backdrop;  // shows through what is transparent
  backdrop.rect(0, 40 * kPx, 550 * kPx, 30 * kPx, backdrop.addFill(FillStyle::solid(rgb(0x20, 0x40, 0xC0))));
  backdrop.rect(0, 150 * kPx, 550 * kPx, 30 * kPx, backdrop.addFill(FillStyle::solid(rgb(0x20, 0x40, 0xC0))));
  t.defineShape(1, backdrop, 3);

  // JPEG: alone, with its tables in JPEGTables, with an alpha plane, and
  // behind the doubled header old writers put in front.
  t.defineBitsJpeg2(10, encodeJpeg(photoPixels(120, 90, 0)));
  Bytes tables, image;
  // The JPEG is split so its tables go in a separate JPEGTables tag, and DefineBits carries only
  // the image part.
  splitJpegTables(encodeJpeg(photoPixels(120, 90, 1)), tables, image);
  t.jpegTables(tables);
  t.defineBits(11, image);
  Pixels translucent = photoPixels(120, 90, 2);
  for (int y = 0; y < 90; ++y) {
    // Alpha rises from 0 at x = 0 to 255 at x = 119, across the full width.
    for (int x = 0; x < 120; ++x) translucent.at(x, y).a = static_cast<uint8_t>(255 * x / 119);
  }
  t.defineBitsJpeg3(12, encodeJpeg(translucent), alphaPlane(translucent));
  // The added bytes are a JPEG end marker followed by a start marker, put in front of an ordinary
  // JPEG.
  Bytes doubled{0xFF, 0xD9, 0xFF, 0xD8};
  const Bytes plain = encodeJpeg(photoPixels(120, 90, 3));
  doubled.insert(doubled.end(), plain.begin(), plain.end());
  t.defineBitsJpeg2(13, doubled);

  // Lossless: colour-mapped with an odd width, 15-bit, 32-bit opaque; with
  // alpha: 32-bit and a palette with alpha.
  Pixels mapped(7, 5);
  const Rgba swatch[4] = {rgb(0xE0, 0x30, 0x30), rgb(0x30, 0xB0, 0x40), rgb(0x30, 0x50, 0xE0), rgb(0xF0, 0xD0, 0x20)};
  for (int y = 0; y < 5; ++y) {
    // (x + 2y) % 4 picks from four colours, so each row is shifted by two. The width of 7 makes
    // row lengths odd.
    for (int x = 0; x < 7; ++x) mapped.at(x, y) = swatch[(x + 2 * y) % 4];
  }
  // The trailing 1 or 2 matches the version given to losslessBody: 1 for the opaque bitmaps and 2
  // for those with alpha.
  t.defineBitsLossless(losslessBody(20, mapped, LosslessFormat::ColorMapped8, 1), 1);
  Pixels fifteen(9, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) fifteen.at(x, y) = rgb(static_cast<uint8_t>(x * 31), static_cast<uint8_t>(y * 50), 0x80);
  }
  t.defineBitsLossless(losslessBody(21, fifteen, LosslessFormat::Rgb15, 1), 1);
  Pixels opaque(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) opaque.at(x, y) = (x + y) % 2 ? rgb(0x10, 0x10, 0x10) : rgb(0xF0, 0x80, 0x20);
  }
  t.defineBitsLossless(losslessBody(22, opaque, LosslessFormat::Rgb32, 1), 1);
  Pixels fading(64, 64);
  for (int y = 0; y < 64; ++y) {
    // Alpha is x * 4, reaching 252 at the right edge, and green is y * 4.
    for (int x = 0; x < 64; ++x) fading.at(x, y) = rgb(0xC0, static_cast<uint8_t>(y * 4), 0x40, static_cast<uint8_t>(x * 4));
  }
  t.defineBitsLossless(losslessBody(23, fading, LosslessFormat::Rgb32, 2), 2);
  Pixels glass(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) glass.at(x, y) = rgb(0xFF, 0x20, 0x20, static_cast<uint8_t>(x * 60));
  }
  t.defineBitsLossless(losslessBody(24, glass, LosslessFormat::ColorMapped8, 2), 2);
  Pixels round = photoPixels(60, 60, 4);
  for (int y = 0; y < 60; ++y) {
    // Pixels within 28 of the centre (30, 30) are opaque and the rest are fully transparent,
    // giving a round cut-out.
    for (int x = 0; x < 60; ++x) round.at(x, y).a = (x - 30) * (x - 30) + (y - 30) * (y - 30) < 28 * 28 ? 255 : 0;
  }
  t.defineBitsJpeg3(25, encodeJpeg(round), alphaPlane(round), 4, 0x0100);
  Pixels tile(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) tile.at(x, y) = (x < 8) != (y < 8) ? rgb(0x30, 0x30, 0x80) : rgb(0xE0, 0xE0, 0x50);
  }
  t.defineBitsLossless(losslessBody(26, tile, LosslessFormat::Rgb32, 2), 2);
  Pixels badge(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) badge.at(x, y) = rgb(0x10, 0x90, 0x30, static_cast<uint8_t>(y < 20 ? 255 : 100));
  }
  // PNG and GIF data go in through the same call as JPEG data.
  t.defineBitsJpeg2(27, encodePng(badge));
  t.defineBitsJpeg2(28, redPixelGif());

  // Shape ids 100 to 109 each show one bitmap. Hard-clipped fills are used for the tiny bitmaps
  // enlarged 10 to 14 times.
  defineBitmapRect(t, 100, 10, FillStyle::BitmapClip, 10, 10, 120, 90, 1);
  defineBitmapRect(t, 101, 11, FillStyle::BitmapClip, 140, 10, 120, 90, 1);
  defineBitmapRect(t, 102, 12, FillStyle::BitmapClip, 270, 10, 120, 90, 1);
  defineBitmapRect(t, 103, 13, FillStyle::BitmapClip, 400, 10, 120, 90, 1);
  defineBitmapRect(t, 104, 20, FillStyle::BitmapClipHard, 10, 120, 7, 5, 12);
  defineBitmapRect(t, 105, 21, FillStyle::BitmapClipHard, 110, 120, 9, 6, 10);
  defineBitmapRect(t, 106, 22, FillStyle::BitmapClip, 220, 120, 8, 8, 8);
  defineBitmapRect(t, 107, 23, FillStyle::BitmapClip, 300, 120, 64, 64, 1);
  defineBitmapRect(t, 108, 24, FillStyle::BitmapClipHard, 380, 120, 5, 3, 14);
  defineBitmapRect(t, 109, 25, FillStyle::BitmapClip, 470, 120, 60, 60, 1);
  // A tile repeated under a rotated, enlarged fill matrix.
  ShapeBuilder tiled;
  const double turn = 30 * M_PI / 180;
  // Each bitmap pixel becomes 2 pixels, turned 30 degrees, with the tile's origin at the
  // rectangle's corner.
  const Matrix tileMatrix{2 * kPx * std::cos(turn), 2 * kPx * std::cos(turn), 2 * kPx * std::sin(turn),
                          -2 * kPx * std::sin(turn), 10 * kPx, 240 * kPx};
  tiled.rect(10 * kPx, 240 * kPx, 150 * kPx, 140 * kPx,
             tiled.addFill(FillStyle::bitmap(FillStyle::BitmapRepeat, 26, tileMatrix)));
  t.defineShape(110, tiled, 3);
  // A clipped bitmap in an outline larger than it: its edge pixels go on.
  ShapeBuilder beyond;
  beyond.rect(180 * kPx, 240 * kPx, 120 * kPx, 100 * kPx,
              beyond.addFill(FillStyle::bitmap(FillStyle::BitmapClipHard, 20, {4 * kPx, 4 * kPx, 0, 0, 180 * kPx, 240 * kPx})));
  t.defineShape(111, beyond, 3);
  // This copy sits at the origin so that the placing matrix alone decides where it appears.
  defineBitmapRect(t, 112, 10, FillStyle::BitmapClip, 0, 0, 120, 90, 1);
  defineBitmapRect(t, 113, 27, FillStyle::BitmapClip, 470, 240, 40, 40, 1);
  defineBitmapRect(t, 114, 28, FillStyle::BitmapClipHard, 470, 300, 1, 1, 40);

  // Depth 1 is the backdrop, and shapes 100 to 111 take depths 2 to 13. Shapes 112, 113 and 114
  // then take 14 to 16, and the second copy of 107 takes 17.
  uint16_t depth = 1;
  t.place(depth++, 1);
  for (uint16_t id = 100; id <= 111; ++id) t.place(depth++, id);
  // The photo turned and skewed, through a tint with half alpha.
  const Matrix turned{0.9, 0.7, 0.35, -0.25, 330 * kPx, 270 * kPx};
  // The first four values multiply red, green, blue and alpha by n / 256, and the last four add to
  // them. Green and blue are scaled by 180 / 256 and 60 is added to red.
  const ColorTransform tint{256, 180, 180, 160, 60, 0, 0, 0};
  t.placeObject2(depth++, 112, &turned, &tint);
  t.place(depth++, 113);
  t.place(depth++, 114);
  // The fading bitmap again at half alpha alone.
  const Matrix below = Matrix::translate(-120 * kPx, 220 * kPx);
  const ColorTransform half{256, 256, 256, 128, 0, 0, 0, 0};
  t.placeObject2(depth++, 107, &below, &half);
  t.showFrame();
  return {"bitmaps", writeMovie(t), 0};
}

MorphPair squareToDisc(int x, int y) {
  MorphPair m;
  // The square is 100 pixels wide (2000 twips). Its top-left corner is at x, y, and cx, cy is its
  // centre.
  const int32_t s = 100 * kPx, cx = x * kPx + s / 2, cy = y * kPx + s / 2;
  m.start.addFill(FillStyle::solid(rgb(0xD0, 0x30, 0x30)));
  // The start outline is 40 twips (2 pixels) wide, and the end outline is 200 twips (10 pixels).
  m.start.addLine(LineStyle::solid(40, rgb(0x20, 0x20, 0x20)));
  m.end.addFill(FillStyle::solid(rgb(0x30, 0x60, 0xD0, 0xA0)));
  m.end.addLine(LineStyle::solid(200, rgb(0xF0, 0xB0, 0x20)));
  // The square's four sides and the disc's four quarter arcs, edge for edge.
  m.start.setFill1(1);
  m.start.setLine(1);
  m.start.moveTo(cx - s / 2, cy - s / 2);
  m.start.lineTo(cx + s / 2, cy - s / 2);
  m.start.lineTo(cx + s / 2, cy + s / 2);
  m.start.lineTo(cx - s / 2, cy + s / 2);
  m.start.lineTo(cx - s / 2, cy - s / 2);
  const int32_t r = s / 2;
  m.end.setFill1(1);  // (a morph's end takes the start's; for drawing it alone)
  m.end.setLine(1);
  // Each arc is a quadratic curve with its control point at a corner of the square, so the start's
  // four sides and the end's four arcs pair off edge for edge.
  m.end.moveTo(cx, cy - r);
  m.end.curveTo(cx + r, cy - r, cx + r, cy);
  m.end.curveTo(cx + r, cy + r, cx, cy + r);
  m.end.curveTo(cx - r, cy + r, cx - r, cy);
  m.end.curveTo(cx - r, cy - r, cx, cy - r);
  return m;
}

FeatureMovie morphMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  const MorphPair square = squareToDisc(20, 20);
  t.defineMorphShape(1, square.start, square.end, 1);

  // A gradient whose stops and square move, outlined by a version-2 line
  // that widens, with square caps and mitred joins.
  ShapeBuilder a, b;
  // The gradient box widens from 100 to 300 pixels. The first stop moves from ratio 0 to 100 and
  // the last from 255 to 160, becoming half transparent.
  a.addFill(gradient(FillStyle::Linear, gradientBox(20 * kPx, 200 * kPx, 100 * kPx, 100 * kPx),
                     {{0, rgb(0xFF, 0, 0)}, {255, rgb(0, 0, 0xFF)}}));
  b.addFill(gradient(FillStyle::Linear, gradientBox(20 * kPx, 200 * kPx, 300 * kPx, 100 * kPx),
                     {{100, rgb(0, 0xC0, 0)}, {160, rgb(0xFF, 0xFF, 0, 0x80)}}));
  LineStyle la = LineStyle::solid(20, rgb(0, 0, 0)), lb = LineStyle::solid(160, rgb(0x80, 0, 0x80));
  la.startCap = lb.startCap = la.endCap = lb.endCap = 2;
  la.join = lb.join = 2;
  a.addLine(la);
  b.addLine(lb);
  a.rect(20 * kPx, 200 * kPx, 100 * kPx, 100 * kPx, 1, 1);
  b.rect(20 * kPx, 200 * kPx, 300 * kPx, 160 * kPx, 1, 1);
  t.defineMorphShape(2, a, b, 2);

  // A bitmap fill whose matrix grows it four times.
  Pixels checker(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) checker.at(x, y) = (x + y) % 2 ? rgb(0x20, 0x20, 0x20) : rgb(0xE0, 0xE0, 0x20);
  }
  t.defineBitsLossless(losslessBody(10, checker, LosslessFormat::Rgb32, 1), 1);
  ShapeBuilder c, d;
  // The fill scale grows from 5 to 20 pixels per bitmap pixel, so the 4 by 4 checker grows from 20
  // to 80 pixels across.
  c.addFill(FillStyle::bitmap(FillStyle::BitmapRepeatHard, 10, {5 * kPx, 5 * kPx, 0, 0, 380 * kPx, 220 * kPx}));
  d.addFill(FillStyle::bitmap(FillStyle::BitmapRepeatHard, 10, {20 * kPx, 20 * kPx, 0, 0, 380 * kPx, 220 * kPx}));
  c.rect(380 * kPx, 220 * kPx, 150 * kPx, 160 * kPx, 1);
  d.rect(380 * kPx, 220 * kPx, 150 * kPx, 160 * kPx, 1);
  t.defineMorphShape(3, c, d, 2);

  const ColorTransform none;
  // The square at its start, a third of the way, two thirds and its end.
  for (int i = 0; i < 4; ++i) {
    const Matrix m = Matrix::translate(i * 130 * kPx, 0);
    // The morph ratio runs from 0 to 65535, so i * 65535 / 3 gives 0, 21845, 43690 and 65535: the
    // start, a third of the way, two thirds and the end.
    t.placeObject2(static_cast<uint16_t>(1 + i), 1, &m, &none, i * 65535 / 3);
  }
  const Matrix origin;
  // 32768 is about halfway, and 21845 is a third of the way.
  t.placeObject2(5, 2, &origin, &none, 32768);
  t.placeObject2(6, 3, &origin, &none, 21845);
  t.showFrame();
  return {"morph_shapes", writeMovie(t), 0};
}

namespace {

// A text record of `codes` in the block font at `heightPx`.
TextRecord blockRecord(const std::u16string& codes, uint16_t font, int heightPx, Rgba color,
                       std::optional<int16_t> x, std::optional<int16_t> y) {
  // A glyph's index is its position in blockGlyphs(), and characters the font lacks are skipped.
  // The advance is scaled from 1024 units: an advance of 512 at 40 pixels gives 512 * 40 * 20 /
  // 1024 = 400 twips, which is 20 pixels.
  const std::vector<Glyph> glyphs = blockGlyphs();
  TextRecord r;
  r.font = font;
  r.height = static_cast<uint16_t>(heightPx * kPx);
  r.color = color;
  r.x = x;
  r.y = y;
  for (const char16_t c : codes) {
    const auto g = std::find_if(glyphs.begin(), glyphs.end(), [&](const Glyph& g) { return g.code == c; });
    if (g == glyphs.end()) continue;
    r.glyphs.push_back({static_cast<uint32_t>(g - glyphs.begin()),
                        static_cast<int32_t>(std::lround(g->advance * heightPx * kPx / 1024.0))});
  }
  return r;
}

}  // namespace

Bytes textLineMovie(const std::u16string& codes, int fontVersion, int heightPx, int x, int y, Rgba color,
                    bool olderLayout, int textVersion) {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  defineBlockFont(t, 1, fontVersion);
  const TextRecord r = blockRecord(codes, 1, heightPx, color, 0, 0);
  // Tag 33 is DefineText2 and tag 11 is DefineText. The text bounds cover the whole 550 by 400
  // stage, and the position comes only from the matrix.
  t.tag(textVersion >= 2 ? 33 : 11, textBody(2, {0, 550 * kPx, 0, 400 * kPx}, Matrix::translate(x * kPx, y * kPx), {r},
                                             textVersion, olderLayout), true);
  t.place(1, 2);
  t.showFrame();
  return writeMovie(t);
}

FeatureMovie textMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  defineBlockFont(t, 1, 1);
  defineBlockFont(t, 2, 2);
  defineBlockFont(t, 3, 3);
  const TwipsRect page{0, 550 * kPx, 0, 400 * kPx};
  t.tag(11, textBody(10, page, Matrix::translate(20 * kPx, 60 * kPx), {blockRecord(u"ILOT0", 1, 40, rgb(0, 0, 0), 0, 0)}, 1),
        true);
  // Two colours, the second translucent, on the next line.
  t.tag(33,
        textBody(11, page, Matrix::translate(20 * kPx, 140 * kPx),
                 {blockRecord(u"TOIL", 2, 50, rgb(0xD0, 0x20, 0x20), 0, 0),
                  blockRecord(u"0\u4E2D", 2, 50, rgb(0x20, 0x40, 0xD0, 0x90), std::nullopt, std::nullopt),
                  blockRecord(u"LOT", 2, 30, rgb(0x20, 0x90, 0x30), 0, 60 * kPx)},
                 2),
        true);
  // DefineFont3, the older layout, a turned matrix.
  const double turn = -20 * M_PI / 180;
  t.tag(33,
        textBody(12, page,
                 {std::cos(turn), std::cos(turn), std::sin(turn), -std::sin(turn), 300 * kPx, 120 * kPx},
                 {blockRecord(u"TILT\u4E2D", 3, 36, rgb(0x10, 0x70, 0x40), 0, 0)}, 2, true),
        true);
  t.place(1, 10);
  t.place(2, 11);
  t.place(3, 12);
  // The first line again, enlarged and tinted, through a placing matrix.
  const Matrix big{1.6, 1.6, 0, 0, 0, 220 * kPx};
  // Red gets 200 added and blue 100, while the multipliers leave the colours as they are.
  const ColorTransform tint{256, 256, 256, 256, 200, 0, 100, 0};
  t.placeObject2(4, 10, &big, &tint);
  t.showFrame();
  return {"static_text", writeMovie(t), 0};
}

FeatureMovie buttonsMovie() {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  auto rectShape = [&](uint16_t id, int x, int y, int w, int h, Rgba c) {
    ShapeBuilder s;
    s.rect(x * kPx, y * kPx, w * kPx, h * kPx, s.addFill(FillStyle::solid(c)));
    t.defineShape(id, s, 3);
  };
  rectShape(1, 0, 0, 100, 60, rgb(0x90, 0x90, 0x90));
  rectShape(2, 0, 0, 100, 60, rgb(0x30, 0x60, 0xE0));
  rectShape(3, 0, 0, 100, 60, rgb(0x10, 0x20, 0x60));
  ShapeBuilder disc;
  disc.circle(50 * kPx, 30 * kPx, 30 * kPx, disc.addFill(FillStyle::solid(rgb(0, 0, 0))));
  t.defineShape(4, disc, 3);
  rectShape(5, 400, 300, 40, 40, rgb(0x20, 0xB0, 0x40));
  rectShape(6, 460, 300, 40, 40, rgb(0xF0, 0x90, 0x10));
  rectShape(7, 0, 70, 20, 20, rgb(0x20, 0xB0, 0x40));

  using R = ButtonRecord;
  // Button 10 shows a different shape in each state. Shape 4, the disc, is its hit area, so clicks
  // count only inside the circle, not the whole rectangle. The third action runs on the key 'g'.
  t.defineButton2(10, false,
                  {{R::Up, 1, 1, {}, {}}, {R::Over, 2, 2, {}, {}}, {R::Down, 3, 3, {}, {}}, {R::Hit, 4, 4, {}, {}}},
                  {{0x0800, 0, actions::gotoFrame(1)},
                   {0x4000, 0, actions::gotoFrame(2)},
                   {0, 'g', actions::gotoFrame(1)}});
  t.defineButton(11, {{R::Up | R::Over | R::Down | R::Hit, 1, 1, {}, {}}}, actions::gotoFrame(1));
  // The colour transform is applied to button 11, the one defined with a single record for every
  // state.
  t.defineButtonCxform(11, {256, 128, 128, 256, 100, 0, 0, 0});
  // Its click goes to the sprite's second frame, which adds a square below
  // it: actions steer the timeline the button is on.
  TagStream sprite;
  // The sprite stops on its first frame. Its second frame, which adds shape 7 below the button, is
  // reached only through the button's goto.
  sprite.place(1, 11);
  sprite.doAction(actions::stop());
  sprite.showFrame();
  sprite.place(2, 7);
  sprite.showFrame();
  t.defineSprite(20, sprite);
  for (const uint16_t id : {12, 13}) {
    // Both buttons have the same states, whose down state shows shape 3 at depth 2. They differ
    // only in the goto frame.
    t.defineButton2(id, true, {{R::Up | R::Over | R::Hit, 1, 1, {}, {}}, {R::Down, 3, 2, {}, {}}},
                    {{0x0800, 0, actions::gotoFrame(id == 12 ? 1 : 2)}});
  }
  t.place(1, 10, Matrix::translate(20 * kPx, 20 * kPx));
  t.place(2, 20, {1.5, 1.5, 0, 0, 300 * kPx, 50 * kPx});
  t.place(3, 12, Matrix::translate(20 * kPx, 200 * kPx));
  t.place(4, 13, Matrix::translate(140 * kPx, 200 * kPx));
  // The main timeline stops on its first frame, so shapes 5 and 6 in the later frames appear only
  // when a button's goto action reaches them.
  t.doAction(actions::stop());
  t.showFrame();
  t.place(10, 5);
  t.showFrame();
  t.place(11, 6);
  t.showFrame();
  return {"buttons", writeMovie(t), 0};
}

FeatureMovie editTextMovie() {
  TagStream t;
  t.background(rgb(0xF0, 0xF0, 0xE0));
  defineBlockFont(t, 1, 2);
  EditTextOptions wrapping;
  wrapping.height = 40 * kPx;
  // This field turns on multiline, word wrap, a border and the layout values: margins of 10
  // pixels, an indent of 20 and leading of 5.
  wrapping.multiline = wrapping.wordWrap = wrapping.border = wrapping.layout = true;
  wrapping.leftMargin = wrapping.rightMargin = 10 * kPx;
  wrapping.indent = 20 * kPx;
  wrapping.leading = 5 * kPx;
  wrapping.color = rgb(0x20, 0x20, 0x60);
  wrapping.text = "ILOT TOIL LOT 0\xE4\xB8\xAD IT";
  defineOutlineField(t, 10, 20, 20, 250, 200, wrapping);
  EditTextOptions html;
  html.height = 36 * kPx;
  html.multiline = html.html = html.border = true;
  html.text = "<p align=\"center\"><font color=\"#C02020\">TILT</font></p><p align=\"right\">LO<u>IT</u></p>";
  defineOutlineField(t, 11, 290, 20, 240, 130, html);
  EditTextOptions password;
  password.height = 40 * kPx;
  password.password = true;
  password.text = "TILT";
  defineOutlineField(t, 12, 20, 240, 250, 60, password);
  EditTextOptions cut;
  cut.height = 40 * kPx;
  cut.border = true;
  // The unbroken text is longer than the 160-pixel field with no wrapping, so it gets cut at the
  // field's edge.
  cut.text = "LOTILOTILOTILOT";
  defineOutlineField(t, 13, 290, 170, 160, 60, cut);
  // Fields 10 to 13 go to depths 1 to 4.
  for (uint16_t id = 10; id <= 13; ++id) t.place(id - 9, id);
  t.showFrame();
  return {"edit_text", writeMovie(t), 0};
}

Bytes deviceTextMovie(const std::string& utf8, const EditTextOptions& options, int width, int height) {
  TagStream t;
  t.background(rgb(0xFF, 0xFF, 0xFF));
  FontOptions device;  // a font without outlines: the name is all it gives
  device.name = "_sans";
  // Tag 48 defines font 1 with no glyphs, only the name, so the player must draw with a system
  // font.
  t.tag(48, fontBody(1, {}, device), true);
  EditTextOptions o = options;
  // The field's box starts 20 pixels in from the top-left and is width by height pixels. A
  // negative fontId falls back to the device font defined above.
  o.bounds = {20 * kPx, (20 + width) * kPx, 20 * kPx, (20 + height) * kPx};
  if (o.fontId < 0) o.fontId = 1;
  o.text = utf8;
  t.tag(37, editTextBody(2, o), true);
  t.place(1, 2);
  t.showFrame();
  return writeMovie(t);
}

// The movies are built in this order and returned together, each with the name it was given in its
// own builder.
std::vector<FeatureMovie> allFeatureMovies() {
  return {edgeModelMovie(), gradientMovie(), linesMovie(), spritesMovie(), clipMovie(), bitmapsMovie(), morphMovie(), textMovie(), buttonsMovie(), editTextMovie()};
}

}  // namespace swfwriter
