/*
 * Turns fuzz bytes into a fill that the engine's CoverageRasterizer draws into a 64×48 image, then
 * compares every pixel outside the clip with a copy taken before the fill. Input hands out bytes
 * and numbers until the data runs out, and after that every read yields 0. Any length therefore
 * drives the whole sequence: flags, clip, transform, up to 2000 path points, and a solid or
 * gradient paint.
 */
#include "ExerciseFill.h"

#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cstring>

#include "swf/draw/CoverageRasterizer.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // Half the time a raw double (any value at all, NaN and infinities
  // included), else a small coordinate in sixteenths of a pixel.
  double number() {
    if (byte() & 1) {
      double d = 0;
      // A short tail fills only the low bytes of d, and the rest stay zero.
      const size_t n = std::min(size, sizeof d);
      std::memcpy(&d, data, n);
      data += n;
      size -= n;
      return d;
    }
    // Two bytes read little-endian as a signed value give -2048 to 2047.9375 pixels; for example,
    // 0x0010 gives 1.0.
    const int16_t v = static_cast<int16_t>(byte() | byte() << 8);
    return v / 16.0;
  }
};

}  // namespace

void exerciseFill(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = in.byte();
  QImage image(64, 48, flags & 1 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(0xff204080);
  // QImage shares its data implicitly and bits() below detaches image, so before keeps the filled
  // pixels.
  const QImage before = image;
  // Each side is reduced into the image's size and the rectangle is then intersected with the
  // image, so x 60 with width 64 ends at the right edge. A zero width or height gives an empty
  // clip, and then no pixel may change.
  const QRect clip = QRect(in.byte() % 64, in.byte() % 48, in.byte() % 65, in.byte() % 49) & image.rect();
  const QTransform m(in.number(), in.number(), in.number(), in.number(), in.number(), in.number());
  QPainterPath path;
  path.setFillRule(flags & 2 ? Qt::OddEvenFill : Qt::WindingFill);
  for (int points = 0; in.size > 0 && points < 2000; ++points) {
    const uint8_t kind = in.byte();
    const double x = in.number(), y = in.number();
    if (kind % 5 == 0) {
      path.moveTo(x, y);
    } else {
      path.lineTo(x, y);
    }
  }
  swf::CoverageRasterizer raster;
  raster.setTarget(image.bits(), image.bytesPerLine(), clip);
  if (flags & 4) {
    std::array<QRgb, 256> colors;
    for (int i = 0; i < 256; ++i) colors[i] = qPremultiply(qRgba(i, 255 - i, i / 2, (i * 7) & 255));
    swf::GradientPaint paint;
    // Bits 3–4 pick the form and bits 5–6 the spread, each modulo 3. The top bit flips the focal
    // sign, scaled by element count mod 7 over 6.
    paint.form = static_cast<swf::GradientPaint::Form>((flags >> 3) % 3);
    paint.spread = (flags >> 5) % 3;
    paint.focal = ((flags >> 7) ? -0.98 : 0.98) * (path.elementCount() % 7) / 6;
    paint.toSquare = m.inverted();
    paint.colors = &colors;
    raster.fill(path, m, paint);
  } else {
    raster.fill(path, m, qRgba(0xE0, 0x10, 0x10, flags));
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!clip.contains(x, y) && image.pixel(x, y) != before.pixel(x, y)) __builtin_trap();
    }
  }
}
