/*
 * Parses DefineShape bodies, versions 1 to 4, into a Shape. It reads the header, the first fill
 * and line style arrays, and then the bit-packed shape records. readShapeEdges turns the records
 * into a flat list of edges, each carrying the current fill0, fill1 and line indices. From version
 * 2, a record that brings new style arrays closes the current layer: that layer's outlines are
 * built from the edges gathered so far, and a new layer is started. A style allowance limits the
 * styles of the whole shape and limits::kMaxShapeRecords limits the records, while countElements
 * tallies path elements for the shape memory accounting.
 */
#include "swf/define/ShapeTags.h"

#include <algorithm>

#include "swf/Limits.h"
#include "swf/define/EdgeModel.h"
#include "swf/read/ByteReader.h"

namespace swf {
namespace {

bool readGradient(ByteReader& in, FillStyle& f, bool alpha) {
  uint8_t head;
  if (!in.readU8(head)) return false;
  // The head byte packs spread in the top 2 bits, interpolation in the next 2 and the stop count
  // in the low 4. For example, 0x42 gives spread 1 (Reflect), interpolation 0 and 2 stops.
  f.spread = head >> 6;
  f.interpolation = (head >> 4) & 3;
  const int count = head & 0x0F;
  f.stops.resize(count);
  for (GradientStop& s : f.stops) {
    // From DefineShape3 on, stop colours carry alpha.
    if (!in.readU8(s.ratio) || !(alpha ? readRgba(in, s.color) : readRgb(in, s.color))) return false;
  }
  return true;
}

bool readFillStyle(ByteReader& in, FillStyle& f, int version) {
  const bool alpha = version >= 3;
  uint8_t type;
  if (!in.readU8(type)) return false;
  switch (type) {
    case 0x00:
      f.kind = FillStyle::Kind::Solid;
      return alpha ? readRgba(in, f.color) : readRgb(in, f.color);
    case 0x10:
    case 0x12:
    case 0x13: {
      f.kind = type == 0x10   ? FillStyle::Kind::Linear
               : type == 0x12 ? FillStyle::Kind::Radial
                              : FillStyle::Kind::FocalRadial;
      if (!readMatrix(in, f.matrix) || !readGradient(in, f, alpha)) return false;
      if (type == 0x13) {
        int16_t focal;
        if (!in.readS16(focal)) return false;
        // The focal point is 8.8 fixed point, so 128 gives 0.5 and -256 gives -1.
        f.focalPoint = focal / 256.0;
      }
      return true;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      f.kind = FillStyle::Kind::Bitmap;
      // A clear bit 0 means repeating and a clear bit 1 means smoothed, so 0x40 is repeating and
      // smoothed, and 0x43 is clipped and not smoothed.
      f.bitmapRepeats = (type & 1) == 0;
      f.bitmapSmoothed = (type & 2) == 0;
      return in.readU16(f.bitmapId) && readMatrix(in, f.matrix);
    default:
      return false;  // an unknown fill type cannot be skipped: its size is unknown
  }
}

bool readLineStyle(ByteReader& in, LineStyle& l, int version) {
  if (!in.readU16(l.width)) return false;
  // Versions 1 and 2 read an RGB colour, version 3 an RGBA colour, and version 4 the extended form
  // below.
  if (version < 4) return version >= 3 ? readRgba(in, l.color) : readRgb(in, l.color);
  uint32_t startCap, join, hasFill, noH, noV, hinting, reserved, noClose, endCap;
  // These fields fill 16 bits: 2+2+1+1+1+1+5+1+2.
  if (!(in.readUBits(2, startCap) && in.readUBits(2, join) && in.readUBits(1, hasFill) && in.readUBits(1, noH) &&
        in.readUBits(1, noV) && in.readUBits(1, hinting) && in.readUBits(5, reserved) &&
        in.readUBits(1, noClose) && in.readUBits(2, endCap))) {
    return false;
  }
  l.startCap = static_cast<uint8_t>(startCap);
  l.endCap = static_cast<uint8_t>(endCap);
  l.join = static_cast<uint8_t>(join);
  l.noHScale = noH;
  l.noVScale = noV;
  l.pixelHinting = hinting;
  l.noClose = noClose;
  l.hasFill = hasFill;
  if (join == LineStyle::MiterJoin) {
    uint16_t limit;
    if (!in.readU16(limit)) return false;
    // The miter limit is 8.8 fixed point with a floor of 1, so 768 gives 3 and 0 gives 1.
    l.miterLimit = std::max(1.0, limit / 256.0);
  }
  if (hasFill) {
    if (!readFillStyle(in, l.fill, version)) return false;
    // A stroke painted by a fill takes the fill's colour only when the fill is solid, and a
    // default Rgba otherwise.
    l.color = l.fill.kind == FillStyle::Kind::Solid ? l.fill.color : Rgba{};
    return true;
  }
  return readRgba(in, l.color);
}

// Reads a layer's fill and line styles; `allowance` is how many more styles
// the shape may have, used up as they are read.
bool readStyleArrays(ByteReader& in, ShapeLayer& layer, int version, size_t& allowance) {
  // A count, then that many styles, each counted against the allowance.
  auto readArray = [&](auto& styles, auto readStyle) {
    uint8_t small;
    if (!in.readU8(small)) return false;
    uint16_t n = small;
    // A count byte of 0xFF switches to a 16-bit count only from version 2; in version 1, 0xFF
    // means 255.
    if (small == 0xFF && version >= 2 && !in.readU16(n)) return false;
    // A count beyond what the shape has left fails the whole read rather than being cut short.
    if (n > allowance) return false;
    allowance -= n;
    // The reserve is capped by the bytes left, so a large count in a short body reserves little.
    styles.reserve(std::min<size_t>(n, in.remaining()));
    for (uint16_t i = 0; i < n; ++i) {
      typename std::decay_t<decltype(styles)>::value_type style;
      if (!readStyle(in, style, version)) return false;
      styles.push_back(std::move(style));
    }
    return true;
  };
  return readArray(layer.fills, readFillStyle) && readArray(layer.lines, readLineStyle);
}

}  // namespace

void readShapeEdges(ByteReader& in, uint32_t fillBits, uint32_t lineBits, std::vector<Edge>& edges,
                    const NewStylesReader& newStyles) {
  size_t records = 0;
  int32_t x = 0, y = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  // Pen positions are kept in 64 bits while reading and clamped, so deltas
  // from a hostile file cannot overflow.
  auto clampCoord = [](int64_t v) {
    // Coordinates are clamped to plus or minus 2^30.
    return static_cast<int32_t>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
  };
  // Style changes count as edges: each may start a layer.
  for (;; ++records) {
    // The cap counts style-change records as well as edges.
    if (records >= limits::kMaxShapeRecords) break;
    uint32_t isEdge;
    if (!in.readUBits(1, isEdge)) break;
    if (!isEdge) {
      uint32_t flags;
      if (!in.readUBits(5, flags)) break;
      if (flags == 0) break;  // end of shape
      // A move sets the pen absolutely and emits no edge.
      if (flags & 0x01) {
        uint32_t bits;
        int32_t mx, my;
        if (!in.readUBits(5, bits) || !in.readSBits(bits, mx) || !in.readSBits(bits, my)) break;
        x = clampCoord(mx);
        y = clampCoord(my);
      }
      if ((flags & 0x02) && !in.readUBits(fillBits, fill0)) break;
      if ((flags & 0x04) && !in.readUBits(fillBits, fill1)) break;
      if ((flags & 0x08) && !in.readUBits(lineBits, line)) break;
      // Without a reader (version 1), the new-styles flag is ignored and no style arrays are read.
      if ((flags & 0x10) && newStyles) {
        if (!newStyles(in, fillBits, lineBits)) break;
        // Styles chosen in this record refer to the new arrays; the others
        // start empty.
        if (!(flags & 0x02)) fill0 = 0;
        if (!(flags & 0x04)) fill1 = 0;
        if (!(flags & 0x08)) line = 0;
      }
      continue;
    }
    uint32_t straight, bits;
    if (!in.readUBits(1, straight) || !in.readUBits(4, bits)) break;
    // The field holds the bit count minus 2, so 0 reads 2 bits and 15 reads 17.
    bits += 2;
    if (straight) {
      uint32_t general, vertical = 0;
      int32_t dx = 0, dy = 0;
      if (!in.readUBits(1, general)) break;
      if (general) {
        if (!in.readSBits(bits, dx) || !in.readSBits(bits, dy)) break;
      } else {
        // A vertical or horizontal line sets only dy or dx, and the other stays 0.
        if (!in.readUBits(1, vertical) || !in.readSBits(bits, vertical ? dy : dx)) break;
      }
      const int32_t nx = clampCoord(int64_t{x} + dx), ny = clampCoord(int64_t{y} + dy);
      edges.push_back({x, y, 0, 0, nx, ny, false, fill0, fill1, line});
      x = nx;
      y = ny;
    } else {
      int32_t cdx, cdy, adx, ady;
      if (!in.readSBits(bits, cdx) || !in.readSBits(bits, cdy) || !in.readSBits(bits, adx) ||
          !in.readSBits(bits, ady)) {
        break;
      }
      const int32_t cx = clampCoord(int64_t{x} + cdx), cy = clampCoord(int64_t{y} + cdy);
      // The anchor delta is taken from the control point, not from the start.
      const int32_t nx = clampCoord(int64_t{cx} + adx), ny = clampCoord(int64_t{cy} + ady);
      edges.push_back({x, y, cx, cy, nx, ny, true, fill0, fill1, line});
      x = nx;
      y = ny;
    }
  }
}

bool parseShape(std::span<const uint8_t> body, int version, Shape& out) {
  ByteReader in(body);
  // out is reset, so a failed parse leaves no earlier contents behind.
  out = {};
  if (!in.readU16(out.id) || !readRect(in, out.bounds)) return false;
  if (version >= 4) {
    Rect edgeBounds;
    uint8_t flags;
    // The version 4 edge bounds and flags are read and discarded.
    if (!readRect(in, edgeBounds) || !in.readU8(flags)) return false;
  }
  size_t styleAllowance = limits::kMaxShapeStyles;
  out.layers.emplace_back();
  if (!readStyleArrays(in, out.layers.back(), version, styleAllowance)) return false;
  uint32_t fillBits, lineBits;
  if (!in.readUBits(4, fillBits) || !in.readUBits(4, lineBits)) return false;

  std::vector<Edge> edges;
  // The reserve is bounded by a rough guess from the bytes left and by the record cap.
  edges.reserve(std::min<size_t>(in.remaining() / 4, limits::kMaxShapeRecords));
  NewStylesReader newStyles;
  if (version >= 2) {
    newStyles = [&](ByteReader& styles, uint32_t& newFillBits, uint32_t& newLineBits) {
      // Edges gathered so far belong to the layer being closed, because their style indices refer
      // to that layer's arrays.
      out.drawnBounds |= buildOutlines(out.layers.back(), edges);
      edges.clear();
      out.layers.emplace_back();
      return readStyleArrays(styles, out.layers.back(), version, styleAllowance) &&
             styles.readUBits(4, newFillBits) && styles.readUBits(4, newLineBits);
    };
  }
  // Parsing succeeds even when the records are cut short; the edges read so far are kept.
  readShapeEdges(in, fillBits, lineBits, edges, newStyles);
  // What the shape draws, strokes included, for skipping shapes off the
  // screen: the declared bounds may be empty or wrong.
  out.drawnBounds |= buildOutlines(out.layers.back(), edges);
  countElements(out);
  return true;
}

void countElements(Shape& shape) {
  shape.elementCount = 0;
  for (const ShapeLayer& layer : shape.layers) {
    // Fill paths and line paths both count, matching what bytesOf charges for.
    for (const QPainterPath& p : layer.fillPaths) shape.elementCount += static_cast<size_t>(p.elementCount());
    for (const QPainterPath& p : layer.linePaths) shape.elementCount += static_cast<size_t>(p.elementCount());
  }
}

}  // namespace swf
