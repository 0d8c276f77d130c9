#pragma once

// The bitmap tags: DefineBits (with the movie's JPEGTables), DefineBitsJPEG2,
// 3 and 4 (JPEG, or PNG or GIF from version 8, with a zlib alpha plane for
// JPEG in 3 and 4) and DefineBitsLossless 1 and 2 (8-bit colour-mapped,
// 15-bit and 32-bit pixels, zlib-compressed, rows padded to four bytes).

#include <QImage>
#include <cstdint>
#include <span>

namespace swf {

// Whether a bitmap of this size may be decoded (limits::kMaxBitmapSide,
// limits::kMaxBitmapPixels).
bool bitmapFitsLimits(int width, int height);

// The size a bitmap tag's body says its picture has, read from its header
// without decoding; an empty size when it says none it could have.
QSize bitmapDeclaredSize(uint16_t tagCode, std::span<const uint8_t> body, std::span<const uint8_t> jpegTables = {});

// The picture of a bitmap tag's body (which starts with the character id)
// as premultiplied ARGB32; `jpegTables` is the body of the movie's
// JPEGTables tag, for DefineBits. A null image for a tag that is not a
// bitmap, data that does not decode, or a picture past the limits.
QImage decodeBitmap(uint16_t tagCode, std::span<const uint8_t> body, std::span<const uint8_t> jpegTables = {});

}  // namespace swf
