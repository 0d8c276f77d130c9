/*
 * Feeds fuzz input to the bitmap decoder: the first byte picks one of six bitmap tag codes, the
 * rest is the tag body, and any image decoded must fit the bitmap limits, be premultiplied ARGB
 * and keep every colour channel at or below its alpha, or the process traps.
 */
#include "ExerciseBitmap.h"

#include <QImage>
#include <algorithm>
#include <span>

#include "swf/define/BitmapTags.h"
#include "swf/read/TagCodes.h"

void exerciseBitmap(const uint8_t* data, size_t size) {
  if (size < 3) return;
  constexpr uint16_t kCodes[] = {swf::tag::DefineBits,        swf::tag::DefineBitsJPEG2,
                                 swf::tag::DefineBitsJPEG3,   swf::tag::DefineBitsJPEG4,
                                 swf::tag::DefineBitsLossless, swf::tag::DefineBitsLossless2};
  const uint16_t code = kCodes[data[0] % std::size(kCodes)];
  std::span<const uint8_t> rest(data + 1, size - 1), tables;
  if (code == swf::tag::DefineBits) {
    // The table length is the next two bytes, high byte first, capped at what remains; size >= 3
    // keeps rest at two or more bytes.
    const size_t tableBytes = std::min<size_t>(rest.size() - 2, size_t{rest[0]} << 8 | rest[1]);
    tables = rest.subspan(2, tableBytes);
    rest = rest.subspan(2 + tableBytes);
  }
  const QImage image = swf::decodeBitmap(code, rest, tables);
  // A null image is a rejected input, not a failure.
  if (image.isNull()) return;
  if (!swf::bitmapFitsLimits(image.width(), image.height()) ||
      image.format() != QImage::Format_ARGB32_Premultiplied) {
    __builtin_trap();
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(row[x]);
      // In premultiplied pixels no channel may exceed alpha.
      if (qRed(row[x]) > a || qGreen(row[x]) > a || qBlue(row[x]) > a) __builtin_trap();
    }
  }
}
