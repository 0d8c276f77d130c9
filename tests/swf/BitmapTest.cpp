// Bitmaps: every tag layout decoded to the right pixels, refusals of what
// is too large or does not decode, the decoded-bitmap cache, and how fills
// draw them (nearest or smoothed, clipped or repeated, colour transforms).

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <QPainter>
#include <chrono>

#include "EngineFixtures.h"
#include "FeatureMovies.h"
#include "ImageData.h"
#include "swf/define/BitmapCache.h"
#include "swf/define/BitmapTags.h"
#include "swf/define/MovieDefinition.h"
#include "swf/read/TagCodes.h"

using namespace swfwriter;

namespace {

// What TurboJPEG alone makes of a JPEG: the reference for our JPEG path.
QImage turboDecode(const Bytes& jpeg) {
  tjhandle h = tjInitDecompress();
  int w = 0, hgt = 0, sub = 0, cs = 0;
  QImage out;
  if (tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &w, &hgt, &sub, &cs) == 0) {
    out = QImage(w, hgt, QImage::Format_ARGB32_Premultiplied);
    if (tjDecompress2(h, jpeg.data(), jpeg.size(), out.bits(), w, out.bytesPerLine(), hgt, TJPF_BGRA, 0) != 0) {
      out = {};
    }
  }
  tjDestroy(h);
  return out;
}

Bytes withId(uint16_t id, const Bytes& data) {
  Bytes body;
  putU16(body, id);
  body.insert(body.end(), data.begin(), data.end());
  return body;
}

// The body of a DefineBitsJPEG3 (4 with `deblocking`) tag.
Bytes jpeg3Body(const Bytes& image, const Bytes& alpha, bool version4 = false) {
  Bytes body;
  putU16(body, 1);
  putU32(body, static_cast<uint32_t>(image.size()));
  if (version4) putU16(body, 0x0100);
  body.insert(body.end(), image.begin(), image.end());
  const Bytes packed = alpha.empty() ? Bytes() : zlibCompress(alpha);
  body.insert(body.end(), packed.begin(), packed.end());
  return body;
}

// The pixels `p` should decode to: premultiplied, opaque when `opaque`,
// colours cut to 5 bits and widened again when `fiveBits`.
QImage expected(const Pixels& p, bool opaque, bool fiveBits = false) {
  QImage out(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      Rgba c = p.at(x, y);
      if (opaque) c.a = 255;
      if (fiveBits) {
        for (uint8_t* v : {&c.r, &c.g, &c.b}) *v = static_cast<uint8_t>((*v >> 3) << 3 | (*v >> 3) >> 2);
      }
      const uint8_t a = c.a;
      auto pm = [&](uint8_t v) { return (v * a + 127) / 255; };
      out.setPixel(x, y, qRgba(pm(c.r), pm(c.g), pm(c.b), a));
    }
  }
  return out;
}

Pixels colourful(int w, int h) {
  Pixels p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p.at(x, y) = {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53), static_cast<uint8_t>(x * y * 7),
                    static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : (x * 29 + y * 11) % 256)};
    }
  }
  return p;
}

}  // namespace

TEST(Bitmaps, LosslessLayoutsDecodeToTheirPixels) {
  // Odd widths so that rows are padded; a palette of few colours.
  Pixels mapped(7, 3);
  const Rgba palette[3] = {{200, 10, 10, 255}, {10, 200, 10, 128}, {10, 10, 200, 0}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) mapped.at(x, y) = palette[(x + y) % 3];
  }
  struct Case {
    const char* name;
    Pixels pixels;
    LosslessFormat format;
    int version;
    bool fiveBits;
  } cases[] = {
      {"colour-mapped", mapped, LosslessFormat::ColorMapped8, 1, false},
      {"colour-mapped with alpha", mapped, LosslessFormat::ColorMapped8, 2, false},
      {"15-bit", colourful(5, 4), LosslessFormat::Rgb15, 1, true},
      {"32-bit", colourful(6, 5), LosslessFormat::Rgb32, 1, false},
      {"32-bit with alpha", colourful(6, 5), LosslessFormat::Rgb32, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint16_t code = c.version == 2 ? swf::tag::DefineBitsLossless2 : swf::tag::DefineBitsLossless;
    const QImage got = swf::decodeBitmap(code, losslessBody(1, c.pixels, c.format, c.version));
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.format(), QImage::Format_ARGB32_Premultiplied);
    // Version 1 is opaque whatever the pixels hold.
    EXPECT_EQ(got, expected(c.pixels, c.version == 1, c.fiveBits));
  }
}

TEST(Bitmaps, JpegLayoutsDecodeLikeThePlainFile) {
  const Bytes jpeg = encodeJpeg(photoPixels(33, 21, 2));
  const QImage reference = turboDecode(jpeg);
  ASSERT_FALSE(reference.isNull());
  Bytes tables, image;
  splitJpegTables(jpeg, tables, image);
  Bytes doubled{0xFF, 0xD9, 0xFF, 0xD8};
  doubled.insert(doubled.end(), jpeg.begin(), jpeg.end());
  Bytes twoStreams = tables;  // tables and image one after the other
  twoStreams.insert(twoStreams.end(), image.begin(), image.end());
  struct Case {
    const char* name;
    uint16_t code;
    Bytes body;
    Bytes tables;
  } cases[] = {
      {"DefineBitsJPEG2", swf::tag::DefineBitsJPEG2, withId(1, jpeg), {}},
      {"doubled header", swf::tag::DefineBitsJPEG2, withId(1, doubled), {}},
      {"tables and image in one", swf::tag::DefineBitsJPEG2, withId(1, twoStreams), {}},
      {"DefineBits with JPEGTables", swf::tag::DefineBits, withId(1, image), tables},
      {"DefineBits with the doubled header", swf::tag::DefineBits, withId(1, doubled), {}},
      {"DefineBitsJPEG3 without alpha", swf::tag::DefineBitsJPEG3, jpeg3Body(jpeg, {}), {}},
      {"DefineBitsJPEG4", swf::tag::DefineBitsJPEG4, jpeg3Body(jpeg, {}, true), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(swf::decodeBitmap(c.code, c.body, c.tables), reference);
  }
}

TEST(Bitmaps, AlphaPlanePremultipliesTheJpeg) {
  Pixels p = photoPixels(20, 10, 1);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) p.at(x, y).a = static_cast<uint8_t>(x * 13);
  }
  const Bytes jpeg = encodeJpeg(p);
  const QImage colours = turboDecode(jpeg);
  for (const bool version4 : {false, true}) {
    const QImage got = swf::decodeBitmap(version4 ? swf::tag::DefineBitsJPEG4 : swf::tag::DefineBitsJPEG3,
                                         jpeg3Body(jpeg, alphaPlane(p), version4));
    ASSERT_EQ(got.size(), QSize(20, 10));
    for (const QPoint at : {QPoint(0, 0), QPoint(7, 3), QPoint(19, 9)}) {
      const QRgb c = colours.pixel(at);
      const int a = at.x() * 13;
      EXPECT_EQ(got.pixel(at), qRgba((qRed(c) * a + 127) / 255, (qGreen(c) * a + 127) / 255,
                                     (qBlue(c) * a + 127) / 255, a));
    }
  }
}

TEST(Bitmaps, PngAndGifInsideJpegTags) {
  const Pixels p = colourful(9, 7);
  EXPECT_EQ(swf::decodeBitmap(swf::tag::DefineBitsJPEG2, withId(1, encodePng(p))), expected(p, false));
  // A PNG or GIF brings its own alpha: the plane after it is ignored.
  EXPECT_EQ(swf::decodeBitmap(swf::tag::DefineBitsJPEG3, jpeg3Body(encodePng(p), Bytes(63, 0))),
            expected(p, false));
  const QImage gif = swf::decodeBitmap(swf::tag::DefineBitsJPEG2, withId(1, redPixelGif()));
  ASSERT_EQ(gif.size(), QSize(1, 1));
  EXPECT_EQ(gif.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(Bitmaps, TooLargeOrBrokenDataDecodesToNothing) {
  auto lossless = [](int w, int h, Bytes data) {
    Bytes body;
    putU16(body, 1);
    putU8(body, 5);
    putU16(body, static_cast<uint16_t>(w));
    putU16(body, static_cast<uint16_t>(h));
    const Bytes packed = zlibCompress(data);
    body.insert(body.end(), packed.begin(), packed.end());
    return body;
  };
  const Bytes good = losslessBody(1, colourful(8, 8), LosslessFormat::Rgb32, 2);
  Bytes truncated(good.begin(), good.end() - 6), damaged = good, unknownFormat = good;
  for (size_t i = 9; i < 13; ++i) damaged[i] = 0xFF;  // past the zlib header: a block of no known type
  unknownFormat[2] = 6;
  const Bytes jpeg = encodeJpeg(photoPixels(16, 16, 0));
  // The JPEG's frame header says 9,000 pixels wide.
  Bytes wideJpeg = jpeg;
  for (size_t i = 0; i + 8 < wideJpeg.size(); ++i) {
    if (wideJpeg[i] == 0xFF && wideJpeg[i + 1] == 0xC0) {
      wideJpeg[i + 7] = 9000 >> 8;
      wideJpeg[i + 8] = 9000 & 0xFF;
      break;
    }
  }
  Bytes hugePng = encodePng(colourful(4, 4));
  hugePng[16] = 0;  // IHDR width 0x00 0x01 0x00 0x00 = 65,536
  hugePng[17] = 1;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, hugePng.data() + 12, 17));
  for (int i = 0; i < 4; ++i) hugePng[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  Bytes shortAlpha = jpeg3Body(jpeg, Bytes(16 * 16 / 2, 128));
  struct Case {
    const char* name;
    uint16_t code;
    Bytes body;
  } cases[] = {
      {"8,192 pixels wide", swf::tag::DefineBitsLossless2, lossless(8192, 1, Bytes(8192 * 4))},
      {"4,097 x 4,096 pixels", swf::tag::DefineBitsLossless2, lossless(4097, 4096, {})},
      {"no pixels", swf::tag::DefineBitsLossless2, lossless(0, 5, {})},
      {"pixels cut short", swf::tag::DefineBitsLossless2, truncated},
      {"damaged zlib", swf::tag::DefineBitsLossless2, damaged},
      {"unknown format", swf::tag::DefineBitsLossless2, unknownFormat},
      {"only an id", swf::tag::DefineBitsLossless, {1, 0}},
      {"not JPEG at all", swf::tag::DefineBitsJPEG2, withId(1, Bytes(300, 0x41))},
      {"JPEG 9,000 wide", swf::tag::DefineBitsJPEG2, withId(1, wideJpeg)},
      {"PNG 65,536 wide", swf::tag::DefineBitsJPEG2, withId(1, hugePng)},
      {"alpha plane short", swf::tag::DefineBitsJPEG3, shortAlpha},
      {"alpha offset past the end", swf::tag::DefineBitsJPEG3, {1, 0, 0xFF, 0xFF, 0, 0}},
      {"not a bitmap tag", swf::tag::DefineShape, good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(swf::decodeBitmap(c.code, c.body).isNull());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
  // The largest size that may be: one row of 8,191.
  EXPECT_EQ(swf::decodeBitmap(swf::tag::DefineBitsLossless2, lossless(8191, 1, Bytes(8191 * 4))).width(), 8191);
}

// A JPEG cut off in its data shows what arrived, as a half-loaded photo does.
TEST(Bitmaps, JpegCutShortDecodesAsFarAsItGoes) {
  const Bytes jpeg = encodeJpeg(photoPixels(64, 64, 1));
  const QImage whole = turboDecode(jpeg);
  const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4));
  const QImage got = swf::decodeBitmap(swf::tag::DefineBitsJPEG2, withId(1, cut));
  ASSERT_EQ(got.size(), QSize(64, 64));
  EXPECT_EQ(got.copy(0, 0, 64, 8), whole.copy(0, 0, 64, 8));
}

TEST(Bitmaps, CacheLetsTheLeastRecentlyUsedGo) {
  const QImage a(10, 10, QImage::Format_ARGB32_Premultiplied);  // 400 bytes each
  swf::BitmapCache cache(1000);
  cache.keep(1, a);
  cache.keep(2, a);
  cache.keep(3, QImage());  // a failure: remembered, costs nothing
  EXPECT_TRUE(cache.find(1));  // 1 is now more recent than 2
  cache.keep(4, a);
  EXPECT_FALSE(cache.find(2));
  EXPECT_TRUE(cache.find(1));
  EXPECT_TRUE(cache.find(4));
  ASSERT_TRUE(cache.find(3));
  EXPECT_TRUE(cache.find(3)->isNull());
  EXPECT_EQ(cache.bytes(), 800u);
  // Larger than the whole bound: handed back, not kept.
  EXPECT_EQ(cache.keep(5, QImage(20, 20, QImage::Format_ARGB32_Premultiplied)).width(), 20);
  EXPECT_FALSE(cache.find(5));
  EXPECT_EQ(cache.bytes(), 800u);
}

TEST(Bitmaps, DecodedWhenFirstUsedAndKeptWithinTheBound) {
  TagStream t;
  for (uint16_t id = 1; id <= 6; ++id) {
    t.defineBitsLossless(losslessBody(id, photoPixels(128, 128, id), LosslessFormat::Rgb32, 1), 1);
  }
  t.showFrame();
  const size_t oneBitmap = 128 * 128 * 4;
  swf::MovieDefinition movie(movieOf(writeMovie(t)), swf::limits::kMaxBuiltShapeBytes, 3 * oneBitmap);
  EXPECT_EQ(movie.bitmapBytes(), 0u);
  QImage first = movie.bitmap(1);
  const QImage firstCopy = first.copy();
  for (uint16_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(movie.bitmap(id).size(), QSize(128, 128));
    EXPECT_LE(movie.bitmapBytes(), 3 * oneBitmap);
  }
  // Let go by the cache, still valid where it was handed out, and decoded
  // again alike.
  EXPECT_EQ(first, firstCopy);
  EXPECT_EQ(movie.bitmap(1), firstCopy);
  EXPECT_TRUE(movie.bitmap(99).isNull());
}

// Exact colours where the bitmaps movie shows flat areas.
TEST(Bitmaps, FillsShowTheirPixelsWhereTheMatrixSays) {
  const QImage frame = stillOf(bitmapsMovie().file, 0);
  // The colour-mapped 7 x 5 at 12 px a pixel, hard: blocks end sharply.
  EXPECT_EQ(frame.pixelColor(10, 120), QColor(0xE0, 0x30, 0x30));
  EXPECT_EQ(frame.pixelColor(21, 131), QColor(0xE0, 0x30, 0x30));
  EXPECT_EQ(frame.pixelColor(22, 131), QColor(0x30, 0xB0, 0x40));
  // The palette with alpha over white: 60 of 255 of red.
  const int r = 255, g = 0x20 + (255 - 0x20) * (255 - 60) / 255;
  const QColor glass = frame.pixelColor(380 + 14 + 7, 120 + 7);
  EXPECT_NEAR(glass.red(), r, 2);
  EXPECT_NEAR(glass.green(), g, 2);
  // A clipped bitmap in a larger outline: past its edges, its edge pixels
  // go on (here the bottom right one's colour, and the bottom row's).
  EXPECT_EQ(frame.pixelColor(181, 241), QColor(0xE0, 0x30, 0x30));
  EXPECT_EQ(frame.pixelColor(250, 300), QColor(0x30, 0x50, 0xE0));
  EXPECT_EQ(frame.pixelColor(182, 330), QColor(0xE0, 0x30, 0x30));
  EXPECT_EQ(frame.pixelColor(186, 330), QColor(0x30, 0xB0, 0x40));
  EXPECT_EQ(frame.pixelColor(250, 345), QColor(Qt::white));  // the outline ends
  // PNG (opaque top half, translucent bottom half) and GIF.
  EXPECT_EQ(frame.pixelColor(490, 250), QColor(0x10, 0x90, 0x30));
  EXPECT_NEAR(frame.pixelColor(490, 270).green(), (0x90 * 100 + 255 * 155) / 255, 2);
  EXPECT_EQ(frame.pixelColor(480, 310), QColor(0xFF, 0, 0));
  // The fading bitmap at half alpha: half of what the full one adds to white.
  for (const QPoint at : {QPoint(320, 125), QPoint(350, 140)}) {
    const QColor full = frame.pixelColor(at), half = frame.pixelColor(at + QPoint(-120, 220));
    EXPECT_NEAR(half.red(), (full.red() + 255) / 2, 3);
    EXPECT_NEAR(half.green(), (full.green() + 255) / 2, 3);
    EXPECT_NEAR(half.blue(), (full.blue() + 255) / 2, 3);
  }
}

// Smoothing: where the movie asks for it and the quality is high; never for
// hard fills; and under lower quality, nearest pixels.
TEST(Bitmaps, SmoothingFollowsTheFillAndTheQuality) {
  const QColor orange(0xF0, 0x80, 0x20), dark(0x10, 0x10, 0x10);
  // The 8 x 8 checker at 8 px a pixel, smoothed: a pixel by a block edge.
  const QPoint edge(220 + 8 + 1, 120 + 4);
  for (const swf::Quality q : {swf::Quality::High, swf::Quality::Medium, swf::Quality::Low}) {
    swf::Player player(movieOf(bitmapsMovie().file));
    player.setQuality(q);
    const QImage frame = swf::renderFrame(player, 0);
    const QColor c = frame.pixelColor(edge);
    if (q == swf::Quality::High) {
      EXPECT_NE(c, orange);
      EXPECT_NE(c, dark);
    } else {
      EXPECT_TRUE(c == orange || c == dark) << c.name().toStdString();
    }
    EXPECT_EQ(frame.pixelColor(22, 131), QColor(0x30, 0xB0, 0x40));  // the hard fill, always
  }
}
