/*
 * Turns a shape tag's body into drawable layers and makes the Qt brushes, pens and gradient colour
 * tables used to paint them. parseShape reads the style arrays, then a bit-packed stream of
 * style-change and edge records, tracking the pen position and the current fill and line indices.
 * Whenever a record brings new style arrays, and again at the end, buildLayer sorts the edges
 * gathered so far by style: fill edges are oriented and joined into closed even-odd outlines by
 * closedRegions, and line edges are chained into stroke paths. Brushes and pens are then made once
 * per non-empty path, and drawnBounds is taken from the finished paths.
 */
#include "swf/Shape.h"

#include <QGradient>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace swf {
namespace {

// One edge as read: a straight line or a quadratic curve, with the fill
// styles on its left (fill0) and right (fill1) and its line style.
struct Edge {
  // Coordinates are twips. cx and cy hold the control point only when `curve` is set and are zero
  // for straight edges. fill0, fill1 and line are 1-based indices into the current layer's arrays,
  // with 0 meaning none.
  int32_t x0, y0, cx, cy, x1, y1;
  bool curve;
  uint32_t fill0, fill1, line;
};

// An edge oriented so that its fill lies on the right.
struct DirectedEdge {
  int32_t x0, y0, cx, cy, x1, y1;
  bool curve;
};

// x fills the high 32 bits and y the low 32. Casting through uint32_t keeps negative coordinates
// distinct: (-1, 0) packs to 0xFFFFFFFF00000000 and cannot collide with any other point.
uint64_t pointKey(int32_t x, int32_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// The standard hash of an integer is the integer itself: a file could pick
// points that all land in one bucket. Mixed bits spread them.
struct PointHash {
  // Two xor-shift-and-multiply rounds, so that every bit of the packed point affects the bucket
  // chosen.
  size_t operator()(uint64_t k) const {
    k ^= k >> 30;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 27;
    k *= 0x94D049BB133111EBull;
    return static_cast<size_t>(k ^ (k >> 31));
  }
};

// The head byte packs spread (top two bits), interpolation (next two) and a stop count (low four,
// 0..15). For example 0x52 gives spread 1, interpolation 1 and two stops. A count of 0 leaves
// `stops` empty, which makeBrush turns into no brush and gradientColors into false.
bool readGradient(ByteReader& in, FillStyle& f, bool alpha) {
  uint8_t head;
  if (!in.readU8(head)) return false;
  f.spread = head >> 6;
  f.interpolation = (head >> 4) & 3;
  const int count = head & 0x0F;
  f.stops.resize(count);
  for (GradientStop& s : f.stops) {
    if (!in.readU8(s.ratio) || !(alpha ? readRgba(in, s.color) : readRgb(in, s.color))) return false;
  }
  return true;
}

// Colours carry alpha from version 3 on. On any failed read the whole shape is rejected by
// parseShape.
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
        // The focal point is signed 8.8 fixed point, so -128 reads as -0.5.
        f.focalPoint = focal / 256.0;
      }
      return true;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      f.kind = FillStyle::Kind::Bitmap;
      // A clear bit 0 means repeating and a clear bit 1 means smoothed. So 0x40 repeats and is
      // smoothed, while 0x43 does neither.
      f.bitmapRepeats = (type & 1) == 0;
      f.bitmapSmoothed = (type & 2) == 0;
      return in.readU16(f.bitmapId) && readMatrix(in, f.matrix);
    default:
      return false;  // an unknown fill type cannot be skipped: its size is unknown
  }
}

// Before version 4 a line style is only a width in twips and a colour. From version 4 the packed
// flag bits follow, and they must be read in exactly this order because they are consecutive bits
// of the stream.
bool readLineStyle(ByteReader& in, LineStyle& l, int version) {
  if (!in.readU16(l.width)) return false;
  if (version < 4) return version >= 3 ? readRgba(in, l.color) : readRgb(in, l.color);
  uint32_t startCap, join, hasFill, noH, noV, hinting, reserved, noClose, endCap;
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
    // The limit is 8.8 fixed point, held at 1 or more: 0x0300 gives 3.0, and 0 gives 1.
    l.miterLimit = std::max(1.0, limit / 256.0);
  }
  if (hasFill) {
    if (!readFillStyle(in, l.fill, version)) return false;
    // A gradient or bitmap stroke keeps a default colour here; its paint comes from `fill` through
    // makePen.
    l.color = l.fill.kind == FillStyle::Kind::Solid ? l.fill.color : Rgba{};
    return true;
  }
  return readRgba(in, l.color);
}

bool readStyleArrays(ByteReader& in, ShapeLayer& layer, int version) {
  // A count is one byte. From version 2 on, 0xFF is an escape to a following 16-bit count; in
  // version 1 it simply means 255.
  auto readCount = [&](uint16_t& n) {
    uint8_t small;
    if (!in.readU8(small)) return false;
    n = small;
    if (small == 0xFF && version >= 2) return in.readU16(n);
    return true;
  };
  uint16_t n;
  if (!readCount(n)) return false;
  // Every style takes at least one byte, so the reservation never exceeds what the body could
  // still hold, even when a count claims 65535 styles.
  layer.fills.reserve(std::min<size_t>(n, in.remaining()));
  for (uint16_t i = 0; i < n; ++i) {
    FillStyle f;
    if (!readFillStyle(in, f, version)) return false;
    layer.fills.push_back(std::move(f));
  }
  if (!readCount(n)) return false;
  layer.lines.reserve(std::min<size_t>(n, in.remaining()));
  for (uint16_t i = 0; i < n; ++i) {
    LineStyle l;
    if (!readLineStyle(in, l, version)) return false;
    layer.lines.push_back(std::move(l));
  }
  return true;
}

// Appends from the path's current point, which must already be the edge's start; the start
// coordinates themselves are never written.
void addEdge(QPainterPath& path, const DirectedEdge& e) {
  if (e.curve) {
    path.quadTo(e.cx, e.cy, e.x1, e.y1);
  } else {
    path.lineTo(e.x1, e.y1);
  }
}

// Joins the edges of one fill style into closed outlines. Every edge has the
// fill on its right, so where edges meet end to start they belong to the same
// outline, whatever order they were drawn in; holes come out as outlines of
// their own and the even-odd rule leaves them empty.
QPainterPath closedRegions(const std::vector<DirectedEdge>& edges) {
  // An empty edge list yields an empty path, which Renderer skips and buildLayer gives no brush.
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  if (edges.empty()) return path;
  std::unordered_map<uint64_t, std::vector<uint32_t>, PointHash> startingAt;
  startingAt.reserve(edges.size());
  // Indices go in from last to first so that pop_back hands out the earliest edge at each point
  // first.
  for (uint32_t i = edges.size(); i-- > 0;) startingAt[pointKey(edges[i].x0, edges[i].y0)].push_back(i);
  std::vector<bool> used(edges.size(), false);

  // Entries are removed as they are looked at, so edges already consumed as an outline's first
  // edge are discarded lazily. Returns -1 when no unused edge starts at the point.
  auto takeFrom = [&](int32_t x, int32_t y) -> int64_t {
    auto it = startingAt.find(pointKey(x, y));
    if (it == startingAt.end()) return -1;
    while (!it->second.empty()) {
      const uint32_t i = it->second.back();
      it->second.pop_back();
      if (!used[i]) return i;
    }
    return -1;
  };

  for (uint32_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    const DirectedEdge& start = edges[first];
    path.moveTo(start.x0, start.y0);
    int64_t i = first;
    while (i >= 0) {
      used[i] = true;
      const DirectedEdge& e = edges[i];
      addEdge(path, e);
      // The walk stops on returning to the outline's start. It also stops, with i at -1, when
      // nothing continues from the end; closeSubpath then closes the open chain with a straight
      // line.
      if (e.x1 == start.x0 && e.y1 == start.y0) break;
      i = takeFrom(e.x1, e.y1);
    }
    path.closeSubpath();
  }
  return path;
}

void buildLayer(ShapeLayer& layer, const std::vector<Edge>& edges) {
  const size_t fillCount = layer.fills.size(), lineCount = layer.lines.size();
  std::vector<std::vector<DirectedEdge>> perFill(fillCount);
  layer.linePaths.assign(lineCount, QPainterPath());
  std::vector<std::pair<int32_t, int32_t>> lineEnd(lineCount, {INT32_MIN, INT32_MIN});
  std::vector<std::pair<int32_t, int32_t>> lineStart(lineCount);

  for (const Edge& e : edges) {
    // An edge with the same fill on both sides lies inside one region and adds nothing to fills.
    // The fill1 copy keeps the drawn direction, and the fill0 copy is reversed. For example,
    // (0,0)→(100,0) with fill0=2 and fill1=1 gives fill 1 (0,0)→(100,0) and fill 2 (100,0)→(0,0).
    if (e.fill1 != e.fill0) {
      // Indices out of range for this layer's arrays, and 0, are ignored.
      if (e.fill1 >= 1 && e.fill1 <= fillCount) {
        perFill[e.fill1 - 1].push_back({e.x0, e.y0, e.cx, e.cy, e.x1, e.y1, e.curve});
      }
      if (e.fill0 >= 1 && e.fill0 <= fillCount) {
        perFill[e.fill0 - 1].push_back({e.x1, e.y1, e.cx, e.cy, e.x0, e.y0, e.curve});
      }
    }
    if (e.line >= 1 && e.line <= lineCount) {
      QPainterPath& path = layer.linePaths[e.line - 1];
      auto& end = lineEnd[e.line - 1];
      auto& start = lineStart[e.line - 1];
      // A new subpath starts only where an edge does not continue from the last edge of the same
      // style. lineEnd starts at INT32_MIN, which clamped coordinates (±2^30) never reach, so the
      // first edge always moves.
      if (end != std::make_pair(e.x0, e.y0)) {
        path.moveTo(e.x0, e.y0);
        start = {e.x0, e.y0};
      }
      addEdge(path, {e.x0, e.y0, e.cx, e.cy, e.x1, e.y1, e.curve});
      end = {e.x1, e.y1};
      // A stroke back at its start is joined there, not capped twice.
      if (end == start && !layer.lines[e.line - 1].noClose) {
        path.closeSubpath();
        // Forgetting the end makes the next edge start a fresh subpath, even when it begins at
        // this same point.
        end = {INT32_MIN, INT32_MIN};
      }
    }
  }
  layer.fillPaths.resize(fillCount);
  layer.brushes.resize(fillCount);
  for (size_t i = 0; i < fillCount; ++i) {
    layer.fillPaths[i] = closedRegions(perFill[i]);
    // Brushes and pens are made only for non-empty paths; Renderer skips empty ones before it
    // looks at them.
    if (!layer.fillPaths[i].isEmpty()) layer.brushes[i] = makeBrush(layer.fills[i]);
  }
  layer.pens.resize(lineCount);
  for (size_t i = 0; i < lineCount; ++i) {
    if (!layer.linePaths[i].isEmpty()) layer.pens[i] = makePen(layer.lines[i]);
  }
}

QColor toColor(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

// The sRGB curve both ways, by table: a byte to linear light, and linear
// light in 1/4096 steps back to a byte value (under a level off).
const std::array<float, 256>& linearOfByte() {
  // The byte-to-linear half of the sRGB curve: byte 128 (0.502) maps to about 0.216.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t;
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      t[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

double fromLinear(double v) {
  static const std::array<float, 4097> table = [] {
    std::array<float, 4097> t;
    for (int i = 0; i <= 4096; ++i) {
      const double l = i / 4096.0;
      t[i] = static_cast<float>(l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
    }
    return t;
  }();
  // Rounds to the nearest 1/4096 step and clamps to the table. For example 0.216 gives index 885,
  // or about 0.502, which takes a mid-grey back to byte 128. The result is 0..1, not 0..255.
  return table[std::clamp(static_cast<int>(v * 4096 + 0.5), 0, 4096)];
}

// A gradient's stops as positions 0..1 and colours through `cx`, in order
// of position (stops of equal ratio keep theirs).
std::vector<std::pair<double, Rgba>> sortedStops(const FillStyle& fill, const ColorTransform& cx) {
  std::vector<std::pair<double, Rgba>> stops;
  // Ratios 0..255 become positions 0..1.
  for (const GradientStop& s : fill.stops) stops.push_back({s.ratio / 255.0, cx.apply(s.color)});
  std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return stops;
}

}  // namespace

QBrush makeBrush(const FillStyle& fill, const ColorTransform& cx) {
  switch (fill.kind) {
    case FillStyle::Kind::Solid:
      return QBrush(toColor(cx.apply(fill.color)));
    case FillStyle::Kind::Bitmap:
      return QBrush(Qt::NoBrush);  // bitmaps are not drawn yet
    case FillStyle::Kind::Linear:
    case FillStyle::Kind::Radial:
    case FillStyle::Kind::FocalRadial:
      break;
  }
  if (fill.stops.empty()) return QBrush(Qt::NoBrush);
  const std::vector<std::pair<double, Rgba>> stops = sortedStops(fill, cx);
  if (stops.size() == 1) return QBrush(toColor(stops[0].second));

  constexpr double kHalf = 16384;  // the gradient square is -16384..16384
  QGradient gradient;
  if (fill.kind == FillStyle::Kind::Linear) {
    gradient = QLinearGradient(-kHalf, 0, kHalf, 0);
  } else {
    // The focal point is clamped as Renderer::drawGradient does, so Qt's drawing and the direct
    // path agree.
    const double focal = fill.kind == FillStyle::Kind::FocalRadial ? std::clamp(fill.focalPoint, -0.98, 0.98) : 0;
    gradient = QRadialGradient(QPointF(0, 0), kHalf, QPointF(focal * kHalf, 0));
  }
  gradient.setSpread(fill.spread == FillStyle::Reflect  ? QGradient::ReflectSpread
                     : fill.spread == FillStyle::Repeat ? QGradient::RepeatSpread
                                                        : QGradient::PadSpread);
  // Linear-light gradients get all 256 table entries as stops. The table is premultiplied, so each
  // entry is unpremultiplied for QColor.
  if (fill.interpolation == FillStyle::LinearRgb) {
    // Qt blends stops in the colours as stored: linear light is given as
    // the engine's own table, every entry a stop.
    std::array<QRgb, 256> table;
    gradientColors(fill, cx, table);
    QGradientStops qs;
    for (int i = 0; i < 256; ++i) qs.push_back({i / 255.0, QColor::fromRgba(qUnpremultiply(table[i]))});
    gradient.setStops(qs);
  } else {
    QGradientStops qs;
    for (const auto& [pos, color] : stops) qs.push_back({pos, toColor(color)});
    gradient.setStops(qs);
  }
  QBrush brush(gradient);
  brush.setTransform(fill.matrix);
  return brush;
}

// Samples the gradient at i/255 for i = 0..255. Before the first stop or after the last, a and b
// are the same end stop and t stays 0, so the end colour holds. With stops at 0 (red) and 1
// (blue), sample 128 finds next = 1 and t = 0.502. Equal-ratio stops are both passed by the while
// loop, so the later one wins, and the divisor is never zero.
bool gradientColors(const FillStyle& fill, const ColorTransform& cx, std::array<QRgb, 256>& out) {
  if (fill.kind != FillStyle::Kind::Linear && fill.kind != FillStyle::Kind::Radial &&
      fill.kind != FillStyle::Kind::FocalRadial) {
    return false;
  }
  if (fill.stops.empty()) return false;
  const std::vector<std::pair<double, Rgba>> stops = sortedStops(fill, cx);
  const bool linearLight = fill.interpolation == FillStyle::LinearRgb;
  size_t next = 0;  // the first stop past the sample
  for (int i = 0; i < 256; ++i) {
    const double at = i / 255.0;
    while (next < stops.size() && stops[next].first <= at) ++next;
    const Rgba& a = stops[next == 0 ? 0 : next - 1].second;
    const Rgba& b = stops[std::min(next, stops.size() - 1)].second;
    double t = 0;
    if (next > 0 && next < stops.size()) t = (at - stops[next - 1].first) / (stops[next].first - stops[next - 1].first);
    // Colours blend premultiplied, as QPainter's gradients do; in linear
    // light the colour channels blend after undoing the sRGB curve.
    const double alpha = (a.a * (1 - t) + b.a * t) / 255.0;
    auto mix = [&](uint8_t ca, uint8_t cb) {
      double v;
      if (linearLight) {
        v = fromLinear(linearOfByte()[ca] * (1 - t) + linearOfByte()[cb] * t) * alpha;
      } else {
        v = (ca / 255.0 * a.a / 255.0 * (1 - t) + cb / 255.0 * b.a / 255.0 * t);
      }
      // In linear light the channels blend unpremultiplied and are then scaled by the blended
      // alpha. Otherwise each end is premultiplied by its own alpha. Clamping to alpha keeps every
      // channel within the premultiplied range.
      return static_cast<int>(std::lround(std::clamp(v, 0.0, alpha) * 255));
    };
    out[i] = qRgba(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), static_cast<int>(std::lround(alpha * 255)));
  }
  return true;
}

// Qt has one cap per pen, so only startCap is used. A non-cosmetic width is in twips and scales
// with the transform.
QPen makePen(const LineStyle& line, const ColorTransform& cx) {
  const QBrush brush = line.hasFill ? makeBrush(line.fill, cx) : QBrush(toColor(cx.apply(line.color)));
  const Qt::PenCapStyle cap = line.startCap == LineStyle::NoCap       ? Qt::FlatCap
                              : line.startCap == LineStyle::SquareCap ? Qt::SquareCap
                                                                      : Qt::RoundCap;
  const Qt::PenJoinStyle join = line.join == LineStyle::BevelJoin   ? Qt::BevelJoin
                                : line.join == LineStyle::MiterJoin ? Qt::MiterJoin
                                                                    : Qt::RoundJoin;
  QPen pen(brush, line.width, Qt::SolidLine, cap, join);
  pen.setMiterLimit(line.miterLimit);
  if (line.noHScale || line.noVScale) {
    // Lines that keep their width under scaling: their width is in pixels.
    pen.setCosmetic(true);
    // Twenty twips to a pixel, at least one: a 60-twip line becomes 3 pixels wide.
    pen.setWidthF(std::max(1.0, line.width / 20.0));
  }
  return pen;
}

// Returns false only when the header or the first style arrays cannot be read. A record stream cut
// short ends the loop but keeps the edges read so far.
bool parseShape(std::span<const uint8_t> body, int version, Shape& out) {
  ByteReader in(body);
  out = {};
  if (!in.readU16(out.id) || !readRect(in, out.bounds)) return false;
  if (version >= 4) {
    Rect edgeBounds;
    uint8_t flags;
    // The edge bounds and flags of version 4 are read only to step past them.
    if (!readRect(in, edgeBounds) || !in.readU8(flags)) return false;
  }
  out.layers.emplace_back();
  if (!readStyleArrays(in, out.layers.back(), version)) return false;
  uint32_t fillBits, lineBits;
  if (!in.readUBits(4, fillBits) || !in.readUBits(4, lineBits)) return false;

  std::vector<Edge> edges;
  int32_t x = 0, y = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  // Pen positions are kept in 64 bits while reading and clamped, so deltas
  // from a hostile file cannot overflow.
  auto clampCoord = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
  };
  // Each record starts with one bit: edge or not. Non-edge records carry five flags: 0x01 move,
  // 0x02 fill0, 0x04 fill1, 0x08 line and 0x10 new styles. All zero ends the shape.
  for (;;) {
    uint32_t isEdge;
    if (!in.readUBits(1, isEdge)) break;
    if (!isEdge) {
      uint32_t flags;
      if (!in.readUBits(5, flags)) break;
      if (flags == 0) break;  // end of shape
      if (flags & 0x01) {
        uint32_t bits;
        int32_t mx, my;
        if (!in.readUBits(5, bits) || !in.readSBits(bits, mx) || !in.readSBits(bits, my)) break;
        // Moves are absolute, not relative to the pen.
        x = clampCoord(mx);
        y = clampCoord(my);
      }
      if ((flags & 0x02) && !in.readUBits(fillBits, fill0)) break;
      if ((flags & 0x04) && !in.readUBits(fillBits, fill1)) break;
      if ((flags & 0x08) && !in.readUBits(lineBits, line)) break;
      if ((flags & 0x10) && version >= 2) {
        // Style indices refer to the arrays of their own layer, so edges read so far are built
        // against the old arrays before the new ones are read.
        buildLayer(out.layers.back(), edges);
        edges.clear();
        out.layers.emplace_back();
        if (!readStyleArrays(in, out.layers.back(), version)) break;
        if (!in.readUBits(4, fillBits) || !in.readUBits(4, lineBits)) break;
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
    // The stored count is the bit width minus 2, so four bits give widths 2..17.
    bits += 2;
    if (straight) {
      uint32_t general, vertical = 0;
      int32_t dx = 0, dy = 0;
      if (!in.readUBits(1, general)) break;
      if (general) {
        if (!in.readSBits(bits, dx) || !in.readSBits(bits, dy)) break;
      } else {
        // One bit picks which of dy or dx the single delta sets; the other stays 0.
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
      // The control point is relative to the pen, and the anchor is relative to the control point.
      const int32_t cx = clampCoord(int64_t{x} + cdx), cy = clampCoord(int64_t{y} + cdy);
      const int32_t nx = clampCoord(int64_t{cx} + adx), ny = clampCoord(int64_t{cy} + ady);
      edges.push_back({x, y, cx, cy, nx, ny, true, fill0, fill1, line});
      x = nx;
      y = ny;
    }
  }
  buildLayer(out.layers.back(), edges);
  // What the shape draws, strokes included, for skipping shapes off the
  // screen: the declared bounds may be empty or wrong.
  for (const ShapeLayer& layer : out.layers) {
    for (const QPainterPath& p : layer.fillPaths) out.drawnBounds |= p.boundingRect();
    for (size_t i = 0; i < layer.linePaths.size(); ++i) {
      const double half = layer.lines[i].width / 2.0;
      out.drawnBounds |= layer.linePaths[i].boundingRect().adjusted(-half, -half, half, half);
    }
  }
  return true;
}

}  // namespace swf
