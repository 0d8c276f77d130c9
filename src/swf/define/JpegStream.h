#pragma once

// JPEG data as movies store it, and its decoding. Movies split the tables
// of DefineBits images off into one JPEGTables tag, and many writers start
// their data with an empty image (an end marker, then a start marker) or
// put tables and image in two streams one after the other. joinJpeg makes
// any of these one plain JPEG stream; decodeJpeg decodes it.

#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

namespace swf {

// One JPEG stream holding the marker segments of `tables` and then those of
// `image`, with a single start and end marker. Bytes it cannot walk (no
// marker where one must be) are passed on as they are, for the decoder to
// judge.
std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> image);

// Decodes a JPEG stream into an opaque premultiplied ARGB32 image. A null
// image for data that does not decode, a colour space other than grey,
// YCbCr or RGB, or a picture past the bitmap limits. A stream that ends
// early decodes as far as it goes, and the decoder fills in the rest.
QImage decodeJpeg(std::span<const uint8_t> jpeg);
// The size a JPEG stream's frame header gives; empty when unreadable.
QSize jpegSize(std::span<const uint8_t> jpeg);

}  // namespace swf
