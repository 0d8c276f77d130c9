/*
 * Serialises SWF movies. BitWriter packs the most-significant-bit-first fields used by rects,
 * matrices, colour transforms and shape records, while putU16 and putU32 write little-endian
 * integers. ShapeBuilder records style choices and drawing commands as a list of ops, tracking the
 * pen and the bounds, and its encode methods turn that list into DefineShape, DefineMorphShape or
 * glyph bodies. TagStream appends tags with a short or long header and counts ShowFrame tags so a
 * sprite or movie can state its frame count; writeMovie wraps a stream in the file header and
 * optionally compresses it with zlib or LZMA.
 */
#include "SwfWriter.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

namespace swfwriter {

// Writes the low `bits` bits of value, highest first; used_ counts the bits taken in the last
// byte, and a fresh zero byte is pushed once it reaches 8. A width of 0 writes nothing.
void BitWriter::ub(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    if (used_ == 8) {
      bytes_.push_back(0);
      used_ = 0;
    }
    if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80 >> used_);
    ++used_;
  }
}

void BitWriter::sb(int32_t value, int bits) {
  // Two's complement cut to `bits` bits, so -3 in 4 bits is 1101; 32 is special-cased because
  // shifting 1u by 32 is undefined.
  const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  ub(static_cast<uint32_t>(value) & mask, bits);
}

// 16.16 fixed point: 1.5 becomes 98304.
void BitWriter::fb(double value, int bits) { sb(static_cast<int32_t>(std::lround(value * 65536)), bits); }

// Marks the current byte as full, so the next write starts a new byte and the unused low bits stay
// zero.
void BitWriter::align() { used_ = 8; }

// Position of the highest set bit: 5 gives 3, 0 gives 0.
int BitWriter::bitsForUnsigned(uint32_t value) {
  int bits = 0;
  while (value) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

// Negative values use ~value because -n fits in the same bits as n-1, then one sign bit is added:
// 4 gives 4 (0100), -4 gives 3 (100), 0 gives 1.
int BitWriter::bitsForSigned(int32_t value) {
  const uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return bitsForUnsigned(magnitude) + 1;
}

void putU8(Bytes& b, uint8_t v) { b.push_back(v); }
void putU16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Null-terminated, with the bytes copied unchanged.
void putString(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}

static void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

void putRect(Bytes& b, const TwipsRect& r) {
  // One width, from the widest of the four values, serves all of them in the 5-bit count field;
  // the last byte is padded out to a whole byte.
  const int bits = std::max({BitWriter::bitsForSigned(r.xMin), BitWriter::bitsForSigned(r.xMax),
                             BitWriter::bitsForSigned(r.yMin), BitWriter::bitsForSigned(r.yMax)});
  BitWriter w;
  w.ub(bits, 5);
  w.sb(r.xMin, bits);
  w.sb(r.xMax, bits);
  w.sb(r.yMin, bits);
  w.sb(r.yMax, bits);
  append(b, w.bytes());
}

// Width shared by two 16.16 values: 1.0 is 65536 and needs 18 bits.
static int fixedBits(double a, double b) {
  return std::max(BitWriter::bitsForSigned(static_cast<int32_t>(std::lround(a * 65536))),
                  BitWriter::bitsForSigned(static_cast<int32_t>(std::lround(b * 65536))));
}

// Scale and rotate pairs are written only when they differ from the identity, each with its own
// 5-bit width; translation is always present, and when both values are zero its width is 0, which
// writes only five zero bits.
void putMatrix(Bytes& b, const Matrix& m) {
  BitWriter w;
  const bool hasScale = m.scaleX != 1 || m.scaleY != 1;
  w.ub(hasScale, 1);
  if (hasScale) {
    const int bits = fixedBits(m.scaleX, m.scaleY);
    w.ub(bits, 5);
    w.fb(m.scaleX, bits);
    w.fb(m.scaleY, bits);
  }
  const bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
  w.ub(hasRotate, 1);
  if (hasRotate) {
    const int bits = fixedBits(m.rotateSkew0, m.rotateSkew1);
    w.ub(bits, 5);
    w.fb(m.rotateSkew0, bits);
    w.fb(m.rotateSkew1, bits);
  }
  const int bits = (m.translateX || m.translateY)
                       ? std::max(BitWriter::bitsForSigned(m.translateX), BitWriter::bitsForSigned(m.translateY))
                       : 0;
  w.ub(bits, 5);
  w.sb(m.translateX, bits);
  w.sb(m.translateY, bits);
  append(b, w.bytes());
}

void putColorTransform(Bytes& b, const ColorTransform& c) {
  // Multiply terms are 8.8 values where 256 means unchanged, so they are left out when all four
  // are 256; add terms are left out when all four are zero. Both sets share one width, at least 1,
  // in a 4-bit field, and the add flag comes before the multiply flag while the multiply values
  // come first.
  const bool hasMul = c.mulR != 256 || c.mulG != 256 || c.mulB != 256 || c.mulA != 256;
  const bool hasAdd = c.addR || c.addG || c.addB || c.addA;
  int bits = 1;
  if (hasMul) {
    for (int v : {c.mulR, c.mulG, c.mulB, c.mulA}) bits = std::max(bits, BitWriter::bitsForSigned(v));
  }
  if (hasAdd) {
    for (int v : {c.addR, c.addG, c.addB, c.addA}) bits = std::max(bits, BitWriter::bitsForSigned(v));
  }
  BitWriter w;
  w.ub(hasAdd, 1);
  w.ub(hasMul, 1);
  w.ub(bits, 4);
  if (hasMul) {
    for (int v : {c.mulR, c.mulG, c.mulB, c.mulA}) w.sb(v, bits);
  }
  if (hasAdd) {
    for (int v : {c.addR, c.addG, c.addB, c.addA}) w.sb(v, bits);
  }
  append(b, w.bytes());
}

// ---- shapes ----

int ShapeBuilder::addFill(const FillStyle& f) {
  // Styles are numbered from 1 within the current group, since shape records use 0 for no style,
  // so the index is the count after the push.
  groups_.back().fills.push_back(f);
  return static_cast<int>(groups_.back().fills.size());
}

int ShapeBuilder::addLine(const LineStyle& l) {
  groups_.back().lines.push_back(l);
  return static_cast<int>(groups_.back().lines.size());
}

// The NewStyles op marks where the new group's arrays are written, and later addFill and addLine
// indices count from 1 again.
void ShapeBuilder::newStyles() {
  groups_.emplace_back();
  ops_.push_back({Op::NewStyles});
}

// Each setter records one Style op with -1 in the slots it leaves alone, so writeRecords can merge
// a run of them into one record.
void ShapeBuilder::setFill0(int index) { ops_.push_back({Op::Style, 0, 0, 0, 0, index, -1, -1}); }
void ShapeBuilder::setFill1(int index) { ops_.push_back({Op::Style, 0, 0, 0, 0, -1, index, -1}); }
void ShapeBuilder::setLine(int index) { ops_.push_back({Op::Style, 0, 0, 0, 0, -1, -1, index}); }

void ShapeBuilder::grow(int32_t x, int32_t y, int32_t margin) {
  bounds_.xMin = std::min(bounds_.xMin, x - margin);
  bounds_.xMax = std::max(bounds_.xMax, x + margin);
  bounds_.yMin = std::min(bounds_.yMin, y - margin);
  bounds_.yMax = std::max(bounds_.yMax, y + margin);
}

void ShapeBuilder::moveTo(int32_t x, int32_t y) {
  ops_.push_back({Op::Move, x, y});
  penX_ = x;
  penY_ = y;
  grow(x, y);
}

void ShapeBuilder::lineTo(int32_t x, int32_t y) {
  ops_.push_back({Op::Line, x, y});
  penX_ = x;
  penY_ = y;
  grow(x, y);
}

void ShapeBuilder::curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  ops_.push_back({Op::Curve, cx, cy, x, y});
  penX_ = x;
  penY_ = y;
  // The control point is included as well as the end point, so the bounds cover the curve's whole
  // hull, which can reach past the curve.
  grow(cx, cy);
  grow(x, y);
}

void ShapeBuilder::rect(int32_t x, int32_t y, int32_t w, int32_t h, int fill, int line) {
  setFill1(fill);
  setLine(line);
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  // Ends on the start point so the outline closes.
  lineTo(x, y);
}

// Eight quadratic curves of 45 degrees each; every control point lies on the bisecting angle at r
// / cos(22.5°), where the tangents at both ends meet. For r = 1000 that radius is about 1082.
void ShapeBuilder::circle(int32_t cx, int32_t cy, int32_t r, int fill, int line) {
  setFill1(fill);
  setLine(line);
  const double kStep = M_PI / 4;
  const double controlRadius = r / std::cos(kStep / 2);
  moveTo(cx + r, cy);
  for (int i = 1; i <= 8; ++i) {
    const double mid = (i - 0.5) * kStep;
    const double end = i * kStep;
    curveTo(cx + static_cast<int32_t>(std::lround(controlRadius * std::cos(mid))),
            cy + static_cast<int32_t>(std::lround(controlRadius * std::sin(mid))),
            cx + static_cast<int32_t>(std::lround(r * std::cos(end))),
            cy + static_cast<int32_t>(std::lround(r * std::sin(end))));
  }
}

// Empty when nothing was drawn, since xMin is still above xMax; otherwise the edge bounds are
// widened by half the widest line of any group so strokes fit inside.
TwipsRect ShapeBuilder::bounds() const {
  if (bounds_.xMin > bounds_.xMax) return {};
  int32_t margin = 0;
  for (const StyleGroup& g : groups_) {
    for (const LineStyle& l : g.lines) margin = std::max<int32_t>(margin, l.width / 2);
  }
  return {bounds_.xMin - margin, bounds_.xMax + margin, bounds_.yMin - margin, bounds_.yMax + margin};
}

static void putColor(Bytes& b, const Rgba& c, bool alpha) {
  b.push_back(c.r);
  b.push_back(c.g);
  b.push_back(c.b);
  if (alpha) b.push_back(c.a);
}

// After the type byte: a colour for solid fills; bitmap id and matrix for bitmap fills; otherwise
// the gradient matrix, one byte holding spread (2 bits), interpolation (2 bits) and the low four
// bits of the stop count, the stops, and for focal gradients an 8.8 focal point.
static void putFill(Bytes& out, const FillStyle& f, bool alpha) {
  putU8(out, f.type);
  if (f.type == FillStyle::Solid) {
    putColor(out, f.color, alpha);
    return;
  }
  if (f.isBitmap()) {
    putU16(out, f.bitmapId);
    putMatrix(out, f.gradientMatrix);
    return;
  }
  putMatrix(out, f.gradientMatrix);
  putU8(out, static_cast<uint8_t>((f.spread << 6) | (f.interpolation << 4) | (f.stops.size() & 0x0F)));
  for (const GradientStop& s : f.stops) {
    putU8(out, s.ratio);
    putColor(out, s.color, alpha);
  }
  if (f.type == FillStyle::Focal) putU16(out, static_cast<uint16_t>(std::lround(f.focalPoint * 256)));
}

// Edges are stored relative to the pen, tracked in x and y, while moves are absolute. fillBits and
// lineBits are references because encode's newStyles callback changes them mid-stream when a new
// group starts; withStyles false drops Style ops, as the end shape of a morph carries only moves
// and edges.
void ShapeBuilder::writeRecords(BitWriter& w, const int& fillBits, const int& lineBits, bool withStyles,
                                const std::function<void(BitWriter&)>& newStyles) const {
  int32_t x = 0, y = 0;
  for (size_t i = 0; i < ops_.size();) {
    const Op& op = ops_[i];
    if (op.kind == Op::NewStyles) {
      w.ub(0, 1);   // non-edge
      w.ub(1, 1);   // new styles
      w.ub(0, 4);   // no line, fill or move changes
      // The callback writes the new style arrays and the new index widths.
      newStyles(w);
      ++i;
      continue;
    }
    if (op.kind == Op::Style || op.kind == Op::Move) {
      if (!withStyles && op.kind == Op::Style) {
        ++i;
        continue;
      }
      // One style-change record for a run of style changes and moves.
      int fill0 = -1, fill1 = -1, line = -1;
      bool move = false;
      int32_t mx = 0, my = 0;
      // Later ops in the run overwrite earlier ones, so only the last move and the last value of
      // each style slot are written.
      for (; i < ops_.size() && (ops_[i].kind == Op::Style || ops_[i].kind == Op::Move); ++i) {
        const Op& s = ops_[i];
        if (s.kind == Op::Move) {
          move = true;
          mx = s.a;
          my = s.b;
        } else if (withStyles) {
          if (s.fill0 >= 0) fill0 = s.fill0;
          if (s.fill1 >= 0) fill1 = s.fill1;
          if (s.line >= 0) line = s.line;
        }
      }
      w.ub(0, 1);  // non-edge
      w.ub(0, 1);  // no new styles
      // The flags go line, fill1, fill0, move, but the fields follow in the opposite order: move,
      // fill0, fill1, line.
      w.ub(line >= 0, 1);
      w.ub(fill1 >= 0, 1);
      w.ub(fill0 >= 0, 1);
      w.ub(move, 1);
      if (move) {
        // Move coordinates get their own width and reset the pen.
        const int bits = std::max(BitWriter::bitsForSigned(mx), BitWriter::bitsForSigned(my));
        w.ub(bits, 5);
        w.sb(mx, bits);
        w.sb(my, bits);
        x = mx;
        y = my;
      }
      if (fill0 >= 0) w.ub(fill0, fillBits);
      if (fill1 >= 0) w.ub(fill1, fillBits);
      if (line >= 0) w.ub(line, lineBits);
      continue;
    }
    if (op.kind == Op::Line) {
      const int32_t dx = op.a - x, dy = op.b - y;
      // The width is stored minus 2 in four bits, so it is at least 2: a line from (0,0) to
      // (100,0) has dx=100, which needs 8 bits, written as 6.
      const int bits = std::max({BitWriter::bitsForSigned(dx), BitWriter::bitsForSigned(dy), 2});
      w.ub(1, 1);
      w.ub(1, 1);
      w.ub(bits - 2, 4);
      // A general line stores both deltas; an axis-aligned one stores a vertical flag and only the
      // delta that moves, and a zero-length line takes the vertical branch with dy 0.
      if (dx != 0 && dy != 0) {
        w.ub(1, 1);
        w.sb(dx, bits);
        w.sb(dy, bits);
      } else {
        w.ub(0, 1);
        w.ub(dx == 0, 1);  // vertical line
        w.sb(dx == 0 ? dy : dx, bits);
      }
      x = op.a;
      y = op.b;
    } else {
      // Curves store control minus pen and anchor minus control, all four at one width.
      const int32_t cdx = op.a - x, cdy = op.b - y, adx = op.c - op.a, ady = op.d - op.b;
      const int bits = std::max({BitWriter::bitsForSigned(cdx), BitWriter::bitsForSigned(cdy),
                                 BitWriter::bitsForSigned(adx), BitWriter::bitsForSigned(ady), 2});
      w.ub(1, 1);
      w.ub(0, 1);
      w.ub(bits - 2, 4);
      w.sb(cdx, bits);
      w.sb(cdy, bits);
      w.sb(adx, bits);
      w.sb(ady, bits);
      x = op.c;
      y = op.d;
    }
    ++i;
  }
}

// A DefineShape4 or DefineMorphShape2 line style's flags.
static void putLineFlags(Bytes& to, const LineStyle& l) {
  // Sixteen bits of flags in the order written, followed by an 8.8 miter limit only when join is
  // 2.
  BitWriter flags;
  flags.ub(l.startCap, 2);
  flags.ub(l.join, 2);
  flags.ub(l.fill.has_value(), 1);
  flags.ub(l.noHScale, 1);
  flags.ub(l.noVScale, 1);
  flags.ub(0, 1);  // pixel hinting
  flags.ub(0, 5);
  flags.ub(l.noClose, 1);
  flags.ub(l.endCap, 2);
  append(to, flags.bytes());
  if (l.join == 2) putU16(to, static_cast<uint16_t>(std::lround(l.miterLimit * 256)));
}

// Both ends share a's type, bitmap id, spread, interpolation and stop count; colours, matrices,
// stops and focal points come in start/end pairs, always with alpha, so b needs at least as many
// stops as a.
static void putMorphFill(Bytes& out, const FillStyle& a, const FillStyle& b) {
  putU8(out, a.type);
  if (a.type == FillStyle::Solid) {
    putColor(out, a.color, true);
    putColor(out, b.color, true);
  } else if (a.isBitmap()) {
    putU16(out, a.bitmapId);
    putMatrix(out, a.gradientMatrix);
    putMatrix(out, b.gradientMatrix);
  } else {
    putMatrix(out, a.gradientMatrix);
    putMatrix(out, b.gradientMatrix);
    putU8(out, static_cast<uint8_t>((a.spread << 6) | (a.interpolation << 4) | (a.stops.size() & 0x0F)));
    for (size_t i = 0; i < a.stops.size(); ++i) {
      putU8(out, a.stops[i].ratio);
      putColor(out, a.stops[i].color, true);
      putU8(out, b.stops[i].ratio);
      putColor(out, b.stops[i].color, true);
    }
    if (a.type == FillStyle::Focal) {
      putU16(out, static_cast<uint16_t>(std::lround(a.focalPoint * 256)));
      putU16(out, static_cast<uint16_t>(std::lround(b.focalPoint * 256)));
    }
  }
}

// For version 2, bounds() is written again where the edge bounds go, followed by a flags byte of
// 0. The 32-bit offset starts as 0 and is patched once the start records are written, counting
// bytes from just after itself to the end records. Only each shape's first style group is used.
Bytes ShapeBuilder::encodeMorph(const ShapeBuilder& end, int version, uint16_t id) const {
  Bytes out;
  putU16(out, id);
  putRect(out, bounds());
  putRect(out, end.bounds());
  if (version >= 2) {
    putRect(out, bounds());
    putRect(out, end.bounds());
    putU8(out, 0);
  }
  const size_t offsetAt = out.size();
  putU32(out, 0);
  const StyleGroup& a = groups_.front();
  const StyleGroup& b = end.groups_.front();
  putU8(out, static_cast<uint8_t>(a.fills.size()));
  // End styles are matched by index; at() throws if end has fewer fills or lines.
  for (size_t i = 0; i < a.fills.size(); ++i) putMorphFill(out, a.fills[i], b.fills.at(i));
  putU8(out, static_cast<uint8_t>(a.lines.size()));
  for (size_t i = 0; i < a.lines.size(); ++i) {
    putU16(out, a.lines[i].width);
    putU16(out, b.lines.at(i).width);
    if (version >= 2) {
      putLineFlags(out, a.lines[i]);
      if (a.lines[i].fill) {
        putMorphFill(out, *a.lines[i].fill, *b.lines[i].fill);
        continue;
      }
    }
    putColor(out, a.lines[i].color, true);
    putColor(out, b.lines[i].color, true);
  }
  // Index widths come from the style counts: 3 fills need 2 bits.
  const int fillBits = BitWriter::bitsForUnsigned(static_cast<uint32_t>(a.fills.size()));
  const int lineBits = BitWriter::bitsForUnsigned(static_cast<uint32_t>(a.lines.size()));
  BitWriter start;
  start.ub(fillBits, 4);
  start.ub(lineBits, 4);
  writeRecords(start, fillBits, lineBits, true, [](BitWriter&) {});
  start.ub(0, 6);
  append(out, start.bytes());
  const uint32_t offset = static_cast<uint32_t>(out.size() - offsetAt - 4);
  for (int i = 0; i < 4; ++i) out[offsetAt + i] = static_cast<uint8_t>(offset >> (8 * i));
  BitWriter finish;
  finish.ub(0, 4);
  finish.ub(0, 4);
  // The end records start with zero fill and line widths and have their style ops dropped, so they
  // hold only moves and edges, paired in order with start's.
  end.writeRecords(finish, 0, 0, false, [](BitWriter&) {});
  finish.ub(0, 6);
  append(out, finish.bytes());
  return out;
}

// A glyph has no style arrays: one fill bit and zero line bits, with style ops written against
// those widths.
Bytes ShapeBuilder::encodeGlyph() const {
  BitWriter w;
  w.ub(1, 4);
  w.ub(0, 4);
  writeRecords(w, 1, 0, true, [](BitWriter&) {});
  w.ub(0, 6);
  return w.bytes();
}

// Versions 3 and 4 write colours with alpha; version 4 also writes the unwidened bounds_ and a
// flags byte. The first style group goes straight into out, and each later one into the bit
// writer's bytes at its NewStyles op.
Bytes ShapeBuilder::encode(int version, uint16_t id) const {
  const bool alpha = version >= 3;
  Bytes out;
  putU16(out, id);
  putRect(out, bounds());
  if (version == 4) {
    putRect(out, bounds_.xMin > bounds_.xMax ? TwipsRect{} : bounds_);
    putU8(out, 0);  // no scaling strokes, non-zero winding not used
  }

  size_t group = 0;
  int fillBits = 0, lineBits = 0;
  // The style arrays of the next group, then its index bit counts.
  auto putStyles = [&](Bytes& to, BitWriter& bits) {
    const StyleGroup& g = groups_[group++];
    auto putCount = [&](size_t n) {
      // From version 2 on, counts of 255 or more are written as a 0xFF escape then 16 bits;
      // version 1 keeps only the low byte.
      if (n >= 0xFF && version >= 2) {
        putU8(to, 0xFF);
        putU16(to, static_cast<uint16_t>(n));
      } else {
        putU8(to, static_cast<uint8_t>(n));
      }
    };
    putCount(g.fills.size());
    for (const FillStyle& f : g.fills) putFill(to, f, alpha);
    putCount(g.lines.size());
    for (const LineStyle& l : g.lines) {
      putU16(to, l.width);
      if (version == 4) {
        putLineFlags(to, l);
        // A version 4 line with a fill writes that fill, always with alpha, in place of a colour.
        if (l.fill) {
          putFill(to, *l.fill, true);
          continue;
        }
      }
      putColor(to, l.color, alpha);
    }
    // These are the widths writeRecords reads by reference, so records after a new group use that
    // group's counts.
    fillBits = BitWriter::bitsForUnsigned(static_cast<uint32_t>(g.fills.size()));
    lineBits = BitWriter::bitsForUnsigned(static_cast<uint32_t>(g.lines.size()));
    bits.ub(fillBits, 4);
    bits.ub(lineBits, 4);
  };
  BitWriter w;
  putStyles(out, w);
  writeRecords(w, fillBits, lineBits, true, [&](BitWriter& bits) { putStyles(bits.bytes(), bits); });
  w.ub(0, 6);  // end of shape
  append(out, w.bytes());
  return out;
}

// ---- tags ----

void TagStream::tag(uint16_t code, const Bytes& body, bool longForm) {
  // The short form packs the length into the low 6 bits of the header; a body of 63 bytes or more,
  // or longForm, puts 0x3F there and a 32-bit length after. Code 9 with a 3-byte body gives 9<<6|3
  // = 0x0243.
  if (longForm || body.size() >= 0x3F) {
    putU16(bytes_, static_cast<uint16_t>((code << 6) | 0x3F));
    putU32(bytes_, static_cast<uint32_t>(body.size()));
  } else {
    putU16(bytes_, static_cast<uint16_t>((code << 6) | body.size()));
  }
  append(bytes_, body);
}

void TagStream::showFrame() {
  tag(tags::ShowFrame, {});
  // frames_ counts only ShowFrame tags; defineSprite and writeMovie read it.
  ++frames_;
}

void TagStream::background(Rgba c) { tag(tags::SetBackgroundColor, {c.r, c.g, c.b}); }

void TagStream::defineShape(uint16_t id, const ShapeBuilder& shape, int version) {
  static constexpr uint16_t kCodes[] = {tags::DefineShape, tags::DefineShape, tags::DefineShape2,
                                        tags::DefineShape3, tags::DefineShape4};
  // Out-of-range versions are clamped, and kCodes repeats DefineShape at index 0 so the version
  // can index it directly.
  version = std::clamp(version, 1, 4);
  tag(kCodes[version], shape.encode(version, id));
}

void TagStream::placeObject2(uint16_t depth, int id, const Matrix* m, const ColorTransform* cx, int ratio,
                             const std::string& name, int clipDepth, bool move) {
  // The flag bits run in the same order as the fields they announce; a negative id or clip depth,
  // a negative ratio, a null pointer or an empty name leaves its field out.
  uint8_t flags = 0;
  if (clipDepth >= 0) flags |= 0x40;
  if (!name.empty()) flags |= 0x20;
  if (ratio >= 0) flags |= 0x10;
  if (cx) flags |= 0x08;
  if (m) flags |= 0x04;
  if (id >= 0) flags |= 0x02;
  if (move) flags |= 0x01;
  Bytes body;
  putU8(body, flags);
  putU16(body, depth);
  if (id >= 0) putU16(body, static_cast<uint16_t>(id));
  if (m) putMatrix(body, *m);
  if (cx) putColorTransform(body, *cx);
  if (ratio >= 0) putU16(body, static_cast<uint16_t>(ratio));
  if (!name.empty()) putString(body, name);
  if (clipDepth >= 0) putU16(body, static_cast<uint16_t>(clipDepth));
  tag(tags::PlaceObject2, body);
}

void TagStream::place(uint16_t depth, uint16_t id, const Matrix& m) { placeObject2(depth, id, &m, nullptr); }

// Sends only a matrix with the move flag set and no character, which changes the object already at
// depth.
void TagStream::moveTo(uint16_t depth, const Matrix& m) { placeObject2(depth, -1, &m, nullptr, -1, {}, -1, true); }

void TagStream::remove(uint16_t depth) {
  Bytes body;
  putU16(body, depth);
  tag(tags::RemoveObject2, body);
}

void TagStream::frameLabel(const std::string& label) {
  Bytes body;
  putString(body, label);
  tag(tags::FrameLabel, body);
}

void TagStream::doAction(const Bytes& actions) { tag(tags::DoAction, actions); }

void TagStream::defineSprite(uint16_t id, const TagStream& timeline) {
  Bytes body;
  putU16(body, id);
  // The frame count comes from the timeline's ShowFrame tags, and the nested tags get their own
  // End tag.
  putU16(body, static_cast<uint16_t>(timeline.frames()));
  append(body, timeline.bytes());
  putU16(body, 0);  // End
  tag(tags::DefineSprite, body);
}

void TagStream::defineMorphShape(uint16_t id, const ShapeBuilder& start, const ShapeBuilder& end, int version) {
  // Always the long tag form.
  tag(version >= 2 ? tags::DefineMorphShape2 : tags::DefineMorphShape, start.encodeMorph(end, version, id), true);
}

// Each record carries state flags, character, depth and matrix, and a colour transform only for
// DefineButton2; a 0 byte ends the list.
static void putButtonRecords(Bytes& body, const std::vector<ButtonRecord>& records, bool withColors) {
  for (const ButtonRecord& r : records) {
    putU8(body, r.states);
    putU16(body, r.character);
    putU16(body, r.depth);
    putMatrix(body, r.matrix);
    if (withColors) putColorTransform(body, r.colors);
  }
  putU8(body, 0);
}

void TagStream::defineButton(uint16_t id, const std::vector<ButtonRecord>& records, const Bytes& actions) {
  Bytes body;
  putU16(body, id);
  putButtonRecords(body, records, false);
  append(body, actions);
  putU8(body, 0);  // ActionEnd
  tag(7, body, true);
}

// The 16-bit field after the menu flag is patched to the distance from itself to the first
// condition, and stays 0 when there are none. Each condition starts with its own size, 4 + actions
// + 1, except the last, which writes 0.
void TagStream::defineButton2(uint16_t id, bool trackAsMenu, const std::vector<ButtonRecord>& records,
                              const std::vector<ButtonCondition>& conditions) {
  Bytes body;
  putU16(body, id);
  putU8(body, trackAsMenu ? 1 : 0);
  const size_t offsetAt = body.size();
  putU16(body, 0);
  putButtonRecords(body, records, true);
  if (!conditions.empty()) {
    const size_t offset = body.size() - offsetAt;
    body[offsetAt] = static_cast<uint8_t>(offset);
    body[offsetAt + 1] = static_cast<uint8_t>(offset >> 8);
  }
  for (size_t i = 0; i < conditions.size(); ++i) {
    const ButtonCondition& c = conditions[i];
    const size_t size = 4 + c.actions.size() + 1;
    putU16(body, static_cast<uint16_t>(i + 1 < conditions.size() ? size : 0));
    putU8(body, static_cast<uint8_t>(c.conditions >> 8));
    // The second byte keeps only bit 0 of conditions, with key in the seven bits above it.
    putU8(body, static_cast<uint8_t>((c.conditions & 0x01) | c.key << 1));
    append(body, c.actions);
    putU8(body, 0);  // ActionEnd
  }
  tag(34, body, true);
}

// Always writes both multiply and add terms, without alpha, at a fixed width of 10 bits, which
// holds -512 to 511.
void TagStream::defineButtonCxform(uint16_t id, const ColorTransform& c) {
  Bytes body;
  putU16(body, id);
  BitWriter w;
  w.ub(1, 1);  // multiply terms
  w.ub(1, 1);  // add terms
  const int bits = 10;
  w.ub(bits, 4);
  for (const int16_t v : {c.mulR, c.mulG, c.mulB, c.addR, c.addG, c.addB}) w.sb(v, bits);
  append(body, w.bytes());
  tag(23, body);
}

void TagStream::jpegTables(const Bytes& tables) { tag(tags::JPEGTables, tables, true); }

void TagStream::defineBits(uint16_t id, const Bytes& jpegWithoutTables) {
  Bytes body;
  putU16(body, id);
  append(body, jpegWithoutTables);
  tag(tags::DefineBits, body, true);
}

void TagStream::defineBitsJpeg2(uint16_t id, const Bytes& imageData) {
  Bytes body;
  putU16(body, id);
  append(body, imageData);
  tag(tags::DefineBitsJPEG2, body, true);
}

// The 32-bit size counts only the image data, so the compressed alpha plane begins right after it;
// version 4 adds a 16-bit deblocking value before the data.
void TagStream::defineBitsJpeg3(uint16_t id, const Bytes& imageData, const Bytes& alphaPlane, int version,
                                uint16_t deblocking) {
  Bytes body;
  putU16(body, id);
  putU32(body, static_cast<uint32_t>(imageData.size()));
  if (version >= 4) putU16(body, deblocking);
  append(body, imageData);
  if (!alphaPlane.empty()) append(body, zlibCompress(alphaPlane));
  tag(version >= 4 ? tags::DefineBitsJPEG4 : tags::DefineBitsJPEG3, body, true);
}

void TagStream::defineBitsLossless(const Bytes& body, int version) {
  tag(version >= 2 ? tags::DefineBitsLossless2 : tags::DefineBitsLossless, body, true);
}

namespace actions {
Bytes stop() { return {0x07}; }
Bytes play() { return {0x06}; }
Bytes nextFrame() { return {0x04}; }
Bytes previousFrame() { return {0x05}; }
// An action record with a two-byte length of 2, then the frame number little-endian.
Bytes gotoFrame(uint16_t frame) { return {0x81, 2, 0, static_cast<uint8_t>(frame), static_cast<uint8_t>(frame >> 8)}; }
Bytes gotoLabel(const std::string& label) {
  Bytes b{0x8C};
  // The length covers the label and its terminating null byte.
  putU16(b, static_cast<uint16_t>(label.size() + 1));
  putString(b, label);
  return b;
}
Bytes end() { return {0x00}; }
}  // namespace actions

// ---- files ----

Bytes zlibCompress(const Bytes& data) {
  // Level 9 into a buffer of compressBound bytes, then cut down to the size compress2 reports.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

// LZMA in the ZWS layout: the 5 property bytes, then the raw stream.
static Bytes lzmaCompress(const Bytes& data) {
  // Preset 6 through the .lzma encoder, into a buffer of 1.5 times the input plus 1 KB, looping
  // until lzma_code stops returning LZMA_OK.
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream ls = LZMA_STREAM_INIT;
  Bytes out;
  if (lzma_alone_encoder(&ls, &options) != LZMA_OK) return out;
  out.resize(data.size() + data.size() / 2 + 1024);
  ls.next_in = data.data();
  ls.avail_in = data.size();
  ls.next_out = out.data();
  ls.avail_out = out.size();
  while (lzma_code(&ls, LZMA_FINISH) == LZMA_OK) {
  }
  out.resize(out.size() - ls.avail_out);
  lzma_end(&ls);
  // The .lzma header is 5 property bytes and an 8-byte size: drop the size.
  if (out.size() >= 13) out.erase(out.begin() + 5, out.begin() + 13);
  return out;
}

// A negative frameCount takes the stream's ShowFrame count, and the frame rate is 8.8 fixed point.
Bytes writeMovie(const TagStream& timeline, const MovieOptions& o) {
  Bytes body;
  putRect(body, o.stage);
  putU16(body, static_cast<uint16_t>(std::lround(o.frameRate * 256)));
  putU16(body, static_cast<uint16_t>(o.frameCount >= 0 ? o.frameCount : timeline.frames()));
  append(body, timeline.bytes());
  putU16(body, 0);  // End

  // The compression letter doubles as the first signature byte.
  Bytes file{static_cast<uint8_t>(o.compression), 'W', 'S', o.version};
  // The file length counts the 8 header bytes and the uncompressed body, whatever the compression.
  putU32(file, static_cast<uint32_t>(body.size() + 8));
  if (o.compression == 'C') {
    append(file, zlibCompress(body));
  } else if (o.compression == 'Z') {
    const Bytes packed = lzmaCompress(body);
    // For LZMA, a 32-bit compressed length follows, counting the stream without its 5 property
    // bytes.
    putU32(file, static_cast<uint32_t>(packed.size() >= 5 ? packed.size() - 5 : 0));
    append(file, packed);
  } else {
    append(file, body);
  }
  return file;
}

// Creates or truncates the file, and returns false if opening or writing failed.
bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace swfwriter
