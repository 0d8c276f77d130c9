#include "swf/draw/Paint.h"

#include <QGradient>
#include <algorithm>
#include <cmath>

namespace swf {
namespace {

QColor toColor(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

// The sRGB curve both ways, by table: a byte to linear light, and linear
// light in 1/4096 steps back to a byte value (under a level off).
const std::array<float, 256>& linearOfByte() {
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
  return table[std::clamp(static_cast<int>(v * 4096 + 0.5), 0, 4096)];
}

// A gradient's stops as positions 0..1 and colours through `cx`, in order
// of position (stops of equal ratio keep theirs).
std::vector<std::pair<double, Rgba>> sortedStops(const FillStyle& fill, const ColorTransform& cx) {
  std::vector<std::pair<double, Rgba>> stops;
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
    const double focal = fill.kind == FillStyle::Kind::FocalRadial ? std::clamp(fill.focalPoint, -0.98, 0.98) : 0;
    gradient = QRadialGradient(QPointF(0, 0), kHalf, QPointF(focal * kHalf, 0));
  }
  gradient.setSpread(fill.spread == FillStyle::Reflect  ? QGradient::ReflectSpread
                     : fill.spread == FillStyle::Repeat ? QGradient::RepeatSpread
                                                        : QGradient::PadSpread);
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

bool gradientColors(const FillStyle& fill, const ColorTransform& cx, std::array<QRgb, 256>& out) {
  if (!fill.isGradient() || fill.stops.empty()) return false;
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
      return static_cast<int>(std::lround(std::clamp(v, 0.0, alpha) * 255));
    };
    out[i] = qRgba(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), static_cast<int>(std::lround(alpha * 255)));
  }
  return true;
}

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
    pen.setWidthF(std::max(1.0, line.width / 20.0));
  }
  return pen;
}

}  // namespace swf
