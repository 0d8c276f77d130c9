/*
 * Builds deterministic benchmark movies through the swfwriter tag stream. Each function seeds its
 * own std::mt19937, defines shapes, bitmaps or text, places them by depth, shows frames and passes
 * the stream to writeMovie. Most shapes come from blob, a closed ring of curved edges, filled by
 * gradientFill or by a solid colour. Every random draw feeds the ones after it. Reordering or
 * adding a call to random therefore changes every later shape and placement in that movie.
 */
#include "BenchMovies.h"

#include "FeatureMovies.h"
#include "ImageData.h"
#include "TextData.h"

#include <cmath>
#include <random>

namespace bench {

using namespace swfwriter;

namespace {

// Picks linear or radial at random and scales the gradient by size / 32768, the width of the SWF
// gradient square, so the ramp spans about `size` twips centred on (x, y). For size 4000 the scale
// is about 0.122. The three random opaque stops sit at ratios 0, 128 and 255.
FillStyle gradientFill(std::mt19937& random, int32_t x, int32_t y, int32_t size) {
  FillStyle f;
  f.type = random() % 2 ? FillStyle::Linear : FillStyle::Radial;
  f.gradientMatrix = {size / 32768.0, size / 32768.0, 0, 0, x, y};
  auto color = [&] {
    return Rgba{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 255};
  };
  f.stops = {{0, color()}, {128, color()}, {255, color()}};
  return f;
}

// A closed blob of `points` curved edges around (0, 0).
void blob(ShapeBuilder& s, std::mt19937& random, int points, int32_t radius, int fill, int line) {
  s.setFill1(fill);
  s.setLine(line);
  // Each edge covers step radians. Control points are pushed out to between 1.1 and 1.397 times
  // the radius, so each edge bulges outward by a random amount.
  const double step = 2 * M_PI / points;
  auto at = [&](double angle, double r) {
    return std::pair<int32_t, int32_t>{static_cast<int32_t>(r * std::cos(angle)), static_cast<int32_t>(r * std::sin(angle))};
  };
  const auto start = at(0, radius);
  s.moveTo(start.first, start.second);
  for (int i = 1; i <= points; ++i) {
    const auto control = at((i - 0.5) * step, radius * (1.1 + 0.3 * (random() % 100) / 100.0));
    // The last edge ends on the stored start rather than on a recomputed point, so rounding cannot
    // leave a gap in the outline.
    const auto end = i == points ? start : at(i * step, radius);
    s.curveTo(control.first, control.second, end.first, end.second);
  }
}

}  // namespace

Bytes bigMovie(int megabytes) {
  std::mt19937 random(1);
  TagStream t;
  t.background({0xFF, 0xFF, 0xFF});
  uint16_t id = 1;
  int frame = 0;
  // Stops once the encoded tags reach megabytes << 20 bytes, or at id 65000 so that character ids
  // stay within uint16_t. For megabytes = 4 the bound is 4194304 bytes.
  while (t.bytes().size() < static_cast<size_t>(megabytes) << 20 && id < 65000) {
    ShapeBuilder s;
    blob(s, random, 400, 2000 + random() % 2000, s.addFill(gradientFill(random, 0, 0, 4000)),
         s.addLine(LineStyle::solid(40, {0, 0, 0})));
    t.defineShape(id, s, 3);
    // Depths cycle through 1 to 5 with id, and a frame is shown after every fifth shape.
    t.place(static_cast<uint16_t>(1 + id % 5), id, Matrix::translate(random() % 11000, random() % 8000));
    if (id % 5 == 0) {
      t.showFrame();
      ++frame;
    }
    ++id;
  }
  // Shows a last frame holding any shapes placed since the last multiple of five.
  t.showFrame();
  return writeMovie(t, {'C', 10, {0, 11000, 0, 8000}, 24});
}

Bytes crowdMovie(int count) {
  std::mt19937 random(2);
  TagStream t;
  t.background({0xF8, 0xF8, 0xF8});
  constexpr int kDistinct = 50;
  for (uint16_t id = 1; id <= kDistinct; ++id) {
    ShapeBuilder s;
    const int32_t r = 400 + random() % 600;
    blob(s, random, 8, r, s.addFill(gradientFill(random, 0, 0, 2 * r)),
         s.addLine(LineStyle::solid(20 + random() % 40, {0x20, 0x20, 0x20})));
    t.defineShape(id, s, 3);
  }
  // The 50 shapes defined above are reused in turn by `count` placements. Each placement gets its
  // own depth i + 1, a rotation by a random whole degree with no scaling, and a random point on
  // the 25600 x 14400 twip stage.
  for (int i = 0; i < count; ++i) {
    const double angle = (random() % 360) * M_PI / 180;
    t.place(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(1 + i % kDistinct),
            {std::cos(angle), std::cos(angle), std::sin(angle), -std::sin(angle),
             static_cast<int32_t>(random() % 25600), static_cast<int32_t>(random() % 14400)});
  }
  t.showFrame();
  return writeMovie(t, {'F', 10, {0, 25600, 0, 14400}, 24});
}

Bytes animatedMovie(int objects, int frames, double fps, int gradientPercent) {
  std::mt19937 random(3);
  TagStream t;
  t.background({0x20, 0x30, 0x50});
  constexpr int kDistinct = 20;
  for (uint16_t id = 1; id <= kDistinct; ++id) {
    ShapeBuilder s;
    // The first gradientPercent per cent of the 20 shapes get gradients. With 50, (id - 1) * 100 <
    // 1000 holds for ids 1 to 10.
    const FillStyle fill = (id - 1) * 100 < gradientPercent * kDistinct
                               ? gradientFill(random, 0, 0, 800)
                               : FillStyle::solid({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                                   static_cast<uint8_t>(random())});
    blob(s, random, 6, 200 + random() % 300, s.addFill(fill), s.addLine(LineStyle::solid(20, {0xFF, 0xFF, 0xFF})));
    t.defineShape(id, s, 3);
  }
  std::vector<std::pair<double, double>> pos(objects), speed(objects);
  for (int i = 0; i < objects; ++i) {
    pos[i] = {static_cast<double>(random() % 11000), static_cast<double>(random() % 8000)};
    // Speeds lie between -100 and 99 twips a frame on each axis.
    speed[i] = {(random() % 200) - 100.0, (random() % 200) - 100.0};
    t.place(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(1 + i % kDistinct),
            Matrix::translate(static_cast<int32_t>(pos[i].first), static_cast<int32_t>(pos[i].second)));
  }
  t.showFrame();
  // Frame 0 is the placement frame, so the loop adds frames - 1 more and the movie is `frames`
  // frames long.
  for (int f = 1; f < frames; ++f) {
    for (int i = 0; i < objects; ++i) {
      // Adding the stage size before fmod keeps the coordinate positive when the speed is
      // negative, so an object leaving one edge comes back at the other.
      pos[i].first = std::fmod(pos[i].first + speed[i].first + 11000, 11000);
      pos[i].second = std::fmod(pos[i].second + speed[i].second + 8000, 8000);
      // Each object turns 0.02 radians a frame, offset by its index so that objects start at
      // different angles.
      const double turn = f * 0.02 + i;
      const Matrix m{std::cos(turn), std::cos(turn), std::sin(turn), -std::sin(turn),
                     static_cast<int32_t>(pos[i].first), static_cast<int32_t>(pos[i].second)};
      // On every 25th frame, every 40th object is placed again with another character, 1 + (i + f)
      // % 20. All other objects only get a new matrix.
      if (f % 25 == 0 && i % 40 == 0) {
        t.placeObject2(static_cast<uint16_t>(i + 1), 1 + (i + f) % kDistinct, &m, nullptr, -1, {}, -1, true);
      } else {
        t.moveTo(static_cast<uint16_t>(i + 1), m);
      }
    }
    t.showFrame();
  }
  return writeMovie(t, {'C', 10, {0, 11000, 0, 8000}, fps});
}

}  // namespace bench

namespace bench {

swfwriter::Bytes placedBitmapsMovie(int count) {
  using namespace swfwriter;
  constexpr int kBitmaps = 20, kW = 200, kH = 150;
  TagStream t;
  t.background({255, 255, 255});
  for (int i = 0; i < kBitmaps; ++i) {
    const auto id = static_cast<uint16_t>(1 + i);
    t.defineBitsLossless(losslessBody(id, photoPixels(kW, kH, i), LosslessFormat::Rgb32, 1), 1);
    // The same bitmap as a smoothed and as a hard fill.
    for (const bool smooth : {true, false}) {
      // Bitmap i + 1 becomes shape 100 + 2i with a smoothed fill and shape 101 + 2i with a hard
      // fill.
      defineBitmapRect(t, static_cast<uint16_t>(100 + 2 * i + (smooth ? 0 : 1)), id,
                       smooth ? FillStyle::BitmapClip : FillStyle::BitmapClipHard, 0, 0, kW, kH);
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int n = 0; n < count; ++n) {
    // The scale lies between 0.4 and 1.5 and the turn anywhere in a full circle. The position
    // falls anywhere on the 1280 x 720 pixel stage, given in twips.
    const double scale = 0.4 + 1.1 * unit(random), turn = 2 * M_PI * unit(random);
    const Matrix m{scale * std::cos(turn), scale * std::cos(turn), scale * std::sin(turn), -scale * std::sin(turn),
                   static_cast<int32_t>(1280 * 20 * unit(random)), static_cast<int32_t>(720 * 20 * unit(random))};
    // Placement n uses shape 100 + 2 * (n % 20) + n % 2. Since n % 20 and n % 2 share parity, even
    // n gives smoothed fills and odd n gives hard ones. For example, n = 3 uses shape 107, the
    // hard fill of bitmap 4.
    t.place(static_cast<uint16_t>(n + 1), static_cast<uint16_t>(100 + 2 * (n % kBitmaps) + n % 2), m);
  }
  t.showFrame();
  MovieOptions o;
  o.stage = {0, 1280 * 20, 0, 720 * 20};
  return writeMovie(t, o);
}

swfwriter::Bytes staticTextMovie(int glyphs) {
  using namespace swfwriter;
  const std::vector<Glyph> font = blockGlyphs();
  TagStream t;
  t.background({255, 255, 255});
  t.tag(48, fontBody(1, font, FontOptions{}), true);
  // Glyphs are 320 twips (16 px) high. Each record holds one line of at most 60 glyphs, 400 twips
  // (20 px) below the previous line, and the lines cycle through the four colours.
  constexpr int kHeight = 16 * 20, kPerLine = 60;
  const Rgba colors[4] = {{0, 0, 0}, {200, 30, 30}, {30, 60, 200}, {20, 140, 40}};
  std::vector<TextRecord> records;
  for (int n = 0; n < glyphs; n += kPerLine) {
    TextRecord r;
    r.font = 1;
    r.height = kHeight;
    r.color = colors[(n / kPerLine) % 4];
    r.x = 0;
    r.y = static_cast<int16_t>((n / kPerLine) * 20 * 20);
    for (int i = n; i < std::min(glyphs, n + kPerLine); ++i) {
      // Mixing i this way makes neighbouring glyphs differ. For i = 4 the index is (28 + 1) %
      // font.size().
      const size_t g = static_cast<size_t>(i * 7 + i / 3) % font.size();
      // The advance is scaled from the font's 1024-unit em to the record height.
      r.glyphs.push_back({static_cast<uint32_t>(g), font[g].advance * kHeight / 1024});
    }
    records.push_back(std::move(r));
  }
  // Defines the text as character 2 over the whole stage, shifted 10 px right and 20 px down, then
  // places it at depth 1.
  t.tag(33, textBody(2, {0, 1280 * 20, 0, 720 * 20}, Matrix::translate(10 * 20, 20 * 20), records), true);
  t.place(1, 2);
  t.showFrame();
  MovieOptions o;
  o.stage = {0, 1280 * 20, 0, 720 * 20};
  return writeMovie(t, o);
}

}  // namespace bench
