/*
 * Decodes the bodies of bitmap tags into premultiplied ARGB32 images. `decodeBitmap` dispatches on
 * the tag code. Image data of the JPEG family is checked for a PNG or GIF signature and sent to
 * Qt's readers, and anything else is sent to `decodeJpeg`. Lossless pixels are inflated one row at
 * a time. `bitmapDeclaredSize` reads only headers, and both the Qt and lossless paths check the
 * declared size against `bitmapFitsLimits` before they allocate pixels.
 */
#include "swf/define/BitmapTags.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "swf/Limits.h"
#include "swf/define/JpegStream.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Decompress.h"
#include "swf/read/TagCodes.h"

namespace swf {
namespace {

enum LosslessFormat : uint8_t { ColorMapped8 = 3, Rgb15 = 4, Rgb32 = 5 };

bool startsWith(std::span<const uint8_t> data, std::initializer_list<uint8_t> head) {
  return data.size() >= head.size() && std::equal(head.begin(), head.end(), data.begin());
}
bool isPng(std::span<const uint8_t> d) { return startsWith(d, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }
bool isGif(std::span<const uint8_t> d) { return startsWith(d, {'G', 'I', 'F', '8'}); }

// Rounds c·a/255 to the nearest value. For example, c=200 and a=128 give (25600+127)/255 = 100.
uint8_t premultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// PNG and GIF data through Qt's readers, the size checked before decoding.
QImage decodeWithQt(std::span<const uint8_t> data, const char* format) {
  // `QByteArray` sizes are `qsizetype`, so data past the signed 32-bit range is refused rather
  // than truncated.
  if (data.size() > 0x7FFFFFFF) return {};
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                             static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, format);
  // `size()` reads only the header, so an oversized picture is turned away before any pixels are
  // allocated.
  const QSize size = reader.size();
  if (!size.isValid() || !bitmapFitsLimits(size.width(), size.height())) return {};
  QImage image = reader.read();
  // A picture that decodes to a size other than its header declared is dropped, so the limit check
  // above still holds for it.
  if (image.isNull() || image.size() != size) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The image data of the JPEG tags: JPEG, or PNG or GIF as they are.
QImage decodeImageData(std::span<const uint8_t> data, bool* isJpeg = nullptr) {
  // Cleared first so that PNG and GIF report false. Anything that is neither is taken as JPEG,
  // with no tables joined.
  if (isJpeg) *isJpeg = false;
  if (isPng(data)) return decodeWithQt(data, "png");
  if (isGif(data)) return decodeWithQt(data, "gif");
  if (isJpeg) *isJpeg = true;
  return decodeJpeg(joinJpeg({}, data));
}

// DefineBitsJPEG3 and 4: a JPEG with an alpha plane of a byte per pixel,
// zlib-compressed, by which its colours are premultiplied. PNG and GIF
// data bring their own alpha; an empty plane leaves the JPEG opaque.
QImage decodeJpegWithAlpha(ByteReader& in, int version) {
  uint32_t alphaOffset;
  uint16_t deblocking;
  std::span<const uint8_t> imageData, alphaData;
  // The offset is the length of the image data, and everything after it is the alpha plane.
  // Version 4 adds a deblocking field, which is read and then ignored.
  if (!in.readU32(alphaOffset) || (version >= 4 && !in.readU16(deblocking)) ||
      !in.readBytes(alphaOffset, imageData) || !in.readBytes(in.remaining(), alphaData)) {
    return {};
  }
  bool isJpeg = false;
  QImage image = decodeImageData(imageData, &isJpeg);
  // Only JPEG data takes the separate plane, and only a non-empty plane changes it.
  if (image.isNull() || !isJpeg || alphaData.empty()) return image;
  const size_t pixels = static_cast<size_t>(image.width()) * image.height();
  std::vector<uint8_t> alpha(pixels);
  // Unless the plane inflates to exactly one byte per pixel, the whole picture is dropped rather
  // than drawn opaque.
  if (inflateZlibInto(alphaData, alpha) != pixels) return {};
  const uint8_t* a = alpha.data();
  // The plane is laid out in row order, so a single pointer walks it alongside the scan lines.
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x, ++a) {
      const QRgb p = row[x];
      row[x] = qRgba(premultiply(qRed(p), *a), premultiply(qGreen(p), *a), premultiply(qBlue(p), *a), *a);
    }
  }
  return image;
}

// DefineBitsLossless (version 1: opaque) and DefineBitsLossless2 (version
// 2: with alpha, colours premultiplied).
QImage decodeLossless(ByteReader& in, int version) {
  uint8_t format;
  uint16_t width, height;
  if (!in.readU8(format) || !in.readU16(width) || !in.readU16(height)) return {};
  // Unknown formats are refused before any size check or allocation.
  if (format != ColorMapped8 && format != Rgb15 && format != Rgb32) return {};
  if (!bitmapFitsLimits(width, height)) return {};
  const bool alpha = version >= 2;
  size_t colors = 0, paletteSize = 0, rowBytes = 0;
  if (format == ColorMapped8) {
    uint8_t lastColor;
    if (!in.readU8(lastColor)) return {};
    // The stored byte is the colour count minus one: 0 means one colour, and 255 fills all 256
    // palette slots.
    colors = size_t{lastColor} + 1;
    paletteSize = colors * (alpha ? 4 : 3);
    // Rows are padded to a multiple of four bytes. For example, width 5 gives (5+3)&~3 = 8.
    rowBytes = (size_t{width} + 3) & ~size_t{3};
  } else if (format == Rgb15) {
    // Two bytes per pixel, padded. For example, width 3 gives 6 bytes, padded to 8.
    rowBytes = (size_t{width} * 2 + 3) & ~size_t{3};
  } else {
    // At four bytes per pixel, a row is always a multiple of four.
    rowBytes = size_t{width} * 4;
  }
  std::span<const uint8_t> compressed;
  if (!in.readBytes(in.remaining(), compressed)) return {};
  // Row by row from the stream: the picture is never held twice.
  InflateStream stream(compressed);
  std::vector<uint8_t> paletteBytes(paletteSize), row(rowBytes);
  // The palette comes first in the same stream, so it must be read before any row.
  if (stream.read(paletteBytes) != paletteSize) return {};

  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // Allocation of a picture within the limits can still fail, and a null image reports it.
  if (image.isNull()) return {};
  // The palette as pixels; indices past it are transparent.
  QRgb palette[256] = {};
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* c = paletteBytes.data() + i * (alpha ? 4 : 3);
    const uint8_t a = alpha ? c[3] : 255;
    // Premultiplied channels may not exceed alpha. The opaque palettes of version 1 have alpha
    // 255, which leaves their channels unchanged.
    palette[i] = qRgba(std::min(c[0], a), std::min(c[1], a), std::min(c[2], a), a);
  }
  for (int y = 0; y < height; ++y) {
    if (stream.read(row) != rowBytes) return {};
    const uint8_t* src = row.data();
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (format == ColorMapped8) {
        // A byte index is at most 255, so it always lands inside the 256-entry table.
        out[x] = palette[src[x]];
      } else if (format == Rgb15) {
        // Each 16-bit pixel is stored high byte first, with the top bit ignored and five bits per
        // channel.
        const unsigned v = unsigned{src[2 * x]} << 8 | src[2 * x + 1];
        // Repeats the high bits into the low ones so that the full range is reached. For example,
        // 31 becomes 248|7 = 255 and 16 becomes 128|4 = 132.
        auto widen = [](unsigned five) { return static_cast<int>(five << 3 | five >> 2); };
        out[x] = qRgb(widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31));
      } else {
        const uint8_t* p = src + 4 * x;
        // The bytes are stored as alpha, red, green, blue. In version 1 the first byte is skipped
        // and the pixel is opaque.
        const uint8_t a = alpha ? p[0] : 255;
        // Premultiplied colours cannot exceed their alpha.
        out[x] = qRgba(std::min(p[1], a), std::min(p[2], a), std::min(p[3], a), a);
      }
    }
  }
  return image;
}

}  // namespace

// The area is multiplied in `size_t`, so two sides at the side limit cannot overflow `int`.
bool bitmapFitsLimits(int width, int height) {
  return width > 0 && height > 0 && width <= limits::kMaxBitmapSide && height <= limits::kMaxBitmapSide &&
         static_cast<size_t>(width) * static_cast<size_t>(height) <= limits::kMaxBitmapPixels;
}

QSize bitmapDeclaredSize(uint16_t tagCode, std::span<const uint8_t> body, std::span<const uint8_t> jpegTables) {
  ByteReader in(body);
  uint16_t id, width, height;
  uint8_t format;
  uint32_t alphaOffset;
  std::span<const uint8_t> data;
  switch (tagCode) {
    case tag::DefineBitsLossless:
    case tag::DefineBitsLossless2:
      // The lossless header states the size directly, and the format byte is not checked here.
      if (!in.readU16(id) || !in.readU8(format) || !in.readU16(width) || !in.readU16(height)) return {};
      return QSize(width, height);
    case tag::DefineBitsJPEG3:
    case tag::DefineBitsJPEG4:
      if (!in.readU16(id) || !in.readU32(alphaOffset)) return {};
      // Steps over the deblocking field of `DefineBitsJPEG4`. Its value is not used.
      if (tagCode == tag::DefineBitsJPEG4 && !in.readU16(id)) return {};
      // The offset is clamped to what remains, so an oversized offset still yields the image data
      // for sizing.
      if (!in.readBytes(std::min<size_t>(alphaOffset, in.remaining()), data)) return {};
      break;
    default:
      if (!in.readU16(id) || !in.readBytes(in.remaining(), data)) return {};
      break;
  }
  if (isPng(data) || isGif(data)) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(std::min<size_t>(data.size(), 0x7FFFFFFF)));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    // `QImageReader::size` parses only the header, and it returns an invalid size when it cannot
    // tell.
    return QImageReader(&buffer, isPng(data) ? "png" : "gif").size();
  }
  // Only `DefineBits` relies on the movie's shared `JPEGTables`. The other tags carry their own
  // tables.
  return jpegSize(joinJpeg(tagCode == tag::DefineBits ? jpegTables : std::span<const uint8_t>(), data));
}

QImage decodeBitmap(uint16_t tagCode, std::span<const uint8_t> body, std::span<const uint8_t> jpegTables) {
  ByteReader in(body);
  uint16_t id;
  if (!in.readU16(id)) return {};
  std::span<const uint8_t> rest;
  switch (tagCode) {
    case tag::DefineBits:
      // `DefineBits` is always JPEG and needs the movie's tables. From `DefineBitsJPEG2` on, the
      // data may also be PNG or GIF.
      return in.readBytes(in.remaining(), rest) ? decodeJpeg(joinJpeg(jpegTables, rest)) : QImage();
    case tag::DefineBitsJPEG2:
      return in.readBytes(in.remaining(), rest) ? decodeImageData(rest) : QImage();
    case tag::DefineBitsJPEG3:
      return decodeJpegWithAlpha(in, 3);
    case tag::DefineBitsJPEG4:
      return decodeJpegWithAlpha(in, 4);
    case tag::DefineBitsLossless:
      return decodeLossless(in, 1);
    case tag::DefineBitsLossless2:
      return decodeLossless(in, 2);
    // Tags that are not bitmaps give a null image, the same as failed data.
    default:
      return {};
  }
}

}  // namespace swf
