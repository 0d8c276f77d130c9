/*
 * Reads DefineMorphShape bodies and builds the shape a given ratio shows. Each fill and line
 * record holds a start style and an end style side by side, and the start and end edges are read
 * as two separate shape records. morphAt blends styles and edges pairwise by t = ratio / 65535 and
 * hands the blended edges to buildOutlines. Fill and line indexes come from the start edges alone,
 * so the end edges only move points.
 */
#include "swf/define/MorphShapeTags.h"

#include <algorithm>
#include <cmath>

#include "swf/Limits.h"
#include "swf/define/ShapeTags.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"

namespace swf {
namespace {

// A morph fill style: the start and the end style in one record.
bool readMorphFill(ByteReader& in, FillStyle& a, FillStyle& b) {
  uint8_t type;
  if (!in.readU8(type)) return false;
  // 0x00 is solid, 0x10 linear, 0x12 radial, 0x13 focal radial and 0x40 to 0x43 bitmap. Any other
  // type fails the whole shape.
  switch (type) {
    case 0x00:
      a.kind = b.kind = FillStyle::Kind::Solid;
      return readRgba(in, a.color) && readRgba(in, b.color);
    case 0x10:
    case 0x12:
    case 0x13: {
      a.kind = b.kind = type == 0x10   ? FillStyle::Kind::Linear
                        : type == 0x12 ? FillStyle::Kind::Radial
                                       : FillStyle::Kind::FocalRadial;
      uint8_t head;
      if (!readMatrix(in, a.matrix) || !readMatrix(in, b.matrix) || !in.readU8(head)) return false;
      // One byte gives spread in its top two bits, interpolation in the next two and the stop
      // count in the low four, so there are at most fifteen stops.
      a.spread = b.spread = head >> 6;
      a.interpolation = b.interpolation = (head >> 4) & 3;
      a.stops.resize(head & 0x0F);
      b.stops.resize(head & 0x0F);
      for (size_t i = 0; i < a.stops.size(); ++i) {
        // Start and end stops alternate, so both styles always have the same number of stops.
        if (!in.readU8(a.stops[i].ratio) || !readRgba(in, a.stops[i].color) || !in.readU8(b.stops[i].ratio) ||
            !readRgba(in, b.stops[i].color)) {
          return false;
        }
      }
      if (type == 0x13) {
        int16_t focalA, focalB;
        if (!in.readS16(focalA) || !in.readS16(focalB)) return false;
        // Focal points are signed 8.8 fixed point, so 128 reads as 0.5.
        a.focalPoint = focalA / 256.0;
        b.focalPoint = focalB / 256.0;
      }
      return true;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      a.kind = b.kind = FillStyle::Kind::Bitmap;
      // Bit 0 set means clipped, and bit 1 set means not smoothed. For example, 0x41 is a clipped,
      // smoothed bitmap.
      a.bitmapRepeats = b.bitmapRepeats = (type & 1) == 0;
      a.bitmapSmoothed = b.bitmapSmoothed = (type & 2) == 0;
      if (!in.readU16(a.bitmapId)) return false;
      // A bitmap fill morphs only its matrix, and one id serves both ends.
      b.bitmapId = a.bitmapId;
      return readMatrix(in, a.matrix) && readMatrix(in, b.matrix);
    default:
      return false;
  }
}

bool readMorphLine(ByteReader& in, LineStyle& a, LineStyle& b, int version) {
  if (!in.readU16(a.width) || !in.readU16(b.width)) return false;
  // The first version has only a width and a colour for each end.
  if (version < 2) return readRgba(in, a.color) && readRgba(in, b.color);
  uint32_t startCap, join, hasFill, noH, noV, hinting, reserved, noClose, endCap;
  // Both ends share one set of cap, join and flag bits. The five reserved bits are read only to
  // get past them.
  if (!(in.readUBits(2, startCap) && in.readUBits(2, join) && in.readUBits(1, hasFill) && in.readUBits(1, noH) &&
        in.readUBits(1, noV) && in.readUBits(1, hinting) && in.readUBits(5, reserved) &&
        in.readUBits(1, noClose) && in.readUBits(2, endCap))) {
    return false;
  }
  for (LineStyle* l : {&a, &b}) {
    l->startCap = static_cast<uint8_t>(startCap);
    l->endCap = static_cast<uint8_t>(endCap);
    l->join = static_cast<uint8_t>(join);
    l->noHScale = noH;
    l->noVScale = noV;
    l->pixelHinting = hinting;
    l->noClose = noClose;
    l->hasFill = hasFill;
  }
  if (join == LineStyle::MiterJoin) {
    uint16_t limit;
    if (!in.readU16(limit)) return false;
    // The limit is 8.8 fixed point and kept at least 1, so 768 gives 3.
    a.miterLimit = b.miterLimit = std::max(1.0, limit / 256.0);
  }
  if (!hasFill) return readRgba(in, a.color) && readRgba(in, b.color);
  if (!readMorphFill(in, a.fill, b.fill)) return false;
  // A line with a non-solid fill gets a zero colour. Only a solid fill lends the line its colour.
  a.color = a.fill.kind == FillStyle::Kind::Solid ? a.fill.color : Rgba{};
  b.color = b.fill.kind == FillStyle::Kind::Solid ? b.fill.color : Rgba{};
  return true;
}

// A count of styles (0xFF: a 16-bit count follows), within `allowance`.
bool readCount(ByteReader& in, size_t& allowance, uint16_t& n) {
  uint8_t small;
  if (!in.readU8(small)) return false;
  n = small;
  if (small == 0xFF && !in.readU16(n)) return false;
  // The allowance is shared by the fill count and the line count, so both together stay within
  // kMaxShapeStyles.
  if (n > allowance) return false;
  allowance -= n;
  return true;
}

// Rounds to the nearest value. With both ends in 0..255 and t in 0..1, the result stays in range.
uint8_t mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }
double mix(double a, double b, double t) { return a + (b - a) * t; }
Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
QTransform mix(const QTransform& a, const QTransform& b, double t) {
  return {mix(a.m11(), b.m11(), t), mix(a.m12(), b.m12(), t), mix(a.m21(), b.m21(), t),
          mix(a.m22(), b.m22(), t), mix(a.dx(), b.dx(), t),   mix(a.dy(), b.dy(), t)};
}

FillStyle mix(const FillStyle& a, const FillStyle& b, double t) {
  // Kind, spread, bitmap id and the other fields come from the start style. Only colour, matrix,
  // focal point and stops move.
  FillStyle f = a;
  f.color = mix(a.color, b.color, t);
  f.matrix = mix(a.matrix, b.matrix, t);
  f.focalPoint = mix(a.focalPoint, b.focalPoint, t);
  // Stops are blended pairwise by index, and any start stops beyond the end's count stay as they
  // were.
  for (size_t i = 0; i < f.stops.size() && i < b.stops.size(); ++i) {
    f.stops[i] = {mix(a.stops[i].ratio, b.stops[i].ratio, t), mix(a.stops[i].color, b.stops[i].color, t)};
  }
  return f;
}

LineStyle mix(const LineStyle& a, const LineStyle& b, double t) {
  LineStyle l = a;
  l.width = static_cast<uint16_t>(std::lround(mix(double(a.width), double(b.width), t)));
  l.color = mix(a.color, b.color, t);
  // The line's fill is blended only when the start style has one.
  if (a.hasFill) l.fill = mix(a.fill, b.fill, t);
  return l;
}

// A straight edge as the curve it equals, so that it can morph into one.
Edge asCurve(Edge e) {
  if (!e.curve) {
    // A control point at the midpoint makes the quadratic trace the same straight line: (0,0) to
    // (100,40) gets control (50,20). The sum is taken in 64 bits so it cannot overflow.
    e.cx = static_cast<int32_t>((int64_t{e.x0} + e.x1) / 2);
    e.cy = static_cast<int32_t>((int64_t{e.y0} + e.y1) / 2);
    e.curve = true;
  }
  return e;
}

Edge mix(const Edge& start, const Edge& end, double t) {
  // If either end is curved, both are treated as curves, so a straight line can bend into a curve.
  const bool curve = start.curve || end.curve;
  const Edge a = curve ? asCurve(start) : start, b = curve ? asCurve(end) : end;
  auto at = [&](int32_t p, int32_t q) { return static_cast<int32_t>(std::lround(p + (double(q) - p) * t)); };
  // Style indexes come from the start edge, and those of the end edge are ignored.
  return {at(a.x0, b.x0), at(a.y0, b.y0), at(a.cx, b.cx), at(a.cy, b.cy), at(a.x1, b.x1), at(a.y1, b.y1),
          curve, start.fill0, start.fill1, start.line};
}

}  // namespace

bool parseMorphShape(std::span<const uint8_t> body, int version, MorphShape& out) {
  ByteReader in(body);
  out = {};
  Rect startBounds, endBounds, edgeBounds;
  if (!in.readU16(out.id) || !readRect(in, startBounds) || !readRect(in, endBounds)) return false;
  if (version >= 2) {
    uint8_t flags;
    // Version 2 holds edge bounds for both ends and a flag byte, which are read only to get past
    // them.
    if (!readRect(in, edgeBounds) || !readRect(in, edgeBounds) || !in.readU8(flags)) return false;
  }
  uint32_t endEdgesOffset;
  if (!in.readU32(endEdgesOffset)) return false;
  // The offset counts from just after the offset field itself.
  const size_t endEdgesAt = in.position() + endEdgesOffset;
  size_t allowance = limits::kMaxShapeStyles;
  uint16_t n;
  if (!readCount(in, allowance, n)) return false;
  out.startFills.resize(n);
  out.endFills.resize(n);
  for (uint16_t i = 0; i < n; ++i) {
    if (!readMorphFill(in, out.startFills[i], out.endFills[i])) return false;
  }
  if (!readCount(in, allowance, n)) return false;
  out.startLines.resize(n);
  out.endLines.resize(n);
  for (uint16_t i = 0; i < n; ++i) {
    if (!readMorphLine(in, out.startLines[i], out.endLines[i], version)) return false;
  }
  uint32_t fillBits, lineBits;
  if (!in.readUBits(4, fillBits) || !in.readUBits(4, lineBits)) return false;
  // Morph shapes bring no new style arrays: read as a first version shape.
  readShapeEdges(in, fillBits, lineBits, out.startEdges);
  // The end edges where the offset says, or else right after the start's.
  if (endEdgesAt <= body.size() && endEdgesAt >= in.position()) {
    in.seek(endEdgesAt);
  } else {
    in.alignByte();
  }
  // Missing end edges are not an error. Each start edge then blends toward itself.
  if (in.readUBits(4, fillBits) && in.readUBits(4, lineBits)) {
    readShapeEdges(in, fillBits, lineBits, out.endEdges);
  }
  return true;
}

Shape morphAt(const MorphShape& morph, uint16_t ratio) {
  // Ratio 0 gives the start shape and 65535 the end shape. For example, 32768 gives a t just over
  // 0.5.
  const double t = ratio / 65535.0;
  Shape shape;
  shape.id = morph.id;
  ShapeLayer& layer = shape.layers.emplace_back();
  for (size_t i = 0; i < morph.startFills.size(); ++i) layer.fills.push_back(mix(morph.startFills[i], morph.endFills[i], t));
  for (size_t i = 0; i < morph.startLines.size(); ++i) layer.lines.push_back(mix(morph.startLines[i], morph.endLines[i], t));
  std::vector<Edge> edges;
  edges.reserve(morph.startEdges.size());
  for (size_t i = 0; i < morph.startEdges.size(); ++i) {
    const Edge& start = morph.startEdges[i];
    // Edges pair up by position, and start edges beyond the end list stay where they are.
    edges.push_back(mix(start, i < morph.endEdges.size() ? morph.endEdges[i] : start, t));
  }
  shape.drawnBounds = buildOutlines(layer, edges);
  countElements(shape);
  return shape;
}

}  // namespace swf
