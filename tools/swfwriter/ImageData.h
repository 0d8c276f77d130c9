#pragma once

// The bytes of bitmaps for the writer's bitmap tags: JPEG (through
// TurboJPEG) with its tables split off for DefineBits, PNG, a small GIF,
// alpha planes and the DefineBitsLossless layouts.

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace swfwriter {

// Plain (not premultiplied) colours, row by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<Rgba> rgba;

  Pixels(int w, int h, Rgba fill = {}) : width(w), height(h), rgba(static_cast<size_t>(w) * h, fill) {}
  Rgba& at(int x, int y) { return rgba[static_cast<size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return rgba[static_cast<size_t>(y) * width + x]; }
};

// A baseline JPEG of the colours (alpha dropped); empty on failure.
Bytes encodeJpeg(const Pixels& p, int quality = 90);
// Splits a JPEG into its tables (quantisation and Huffman, between a start
// and an end marker) and the rest (its own start to end marker), as
// JPEGTables and DefineBits keep them.
void splitJpegTables(const Bytes& jpeg, Bytes& tables, Bytes& image);
// A PNG of the colours with alpha.
Bytes encodePng(const Pixels& p);
// A GIF of one red pixel.
Bytes redPixelGif();
// The alpha of each pixel, for DefineBitsJPEG3.
Bytes alphaPlane(const Pixels& p);

enum class LosslessFormat : uint8_t { ColorMapped8 = 3, Rgb15 = 4, Rgb32 = 5 };
// The body of a DefineBitsLossless (version 1, opaque) or
// DefineBitsLossless2 (version 2, premultiplied alpha) tag. ColorMapped8
// numbers the colours in order of first use (at most 256), and pads rows to
// four bytes as Rgb15 does.
Bytes losslessBody(uint16_t id, const Pixels& p, LosslessFormat format, int version);

}  // namespace swfwriter
