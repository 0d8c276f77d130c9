#include "swf/draw/CoverageRasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "swf/define/Shape.h"

namespace swf {
namespace {

// Cells per band: a large frame is rendered in bands of rows so that the
// area sums stay about a megabyte whatever the image size.
constexpr int kBandCells = 1 << 18;

// x * a / 255 + y * b / 255 for each byte of two pixels, with a + b = 255.
inline uint32_t interpolate255(uint32_t x, uint32_t a, uint32_t y, uint32_t b) {
  uint32_t t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

inline QPointF mapAffine(const QTransform& m, qreal x, qreal y) {
  return {m.m11() * x + m.m21() * y + m.dx(), m.m12() * x + m.m22() * y + m.dy()};
}

// floor() for values that fit an int, without a library call.
inline int ifloor(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i ? 1 : 0);
}

struct SolidPaint {
  uint32_t opaque;
  void run(uint32_t* pixels, int /*y*/, int from, int to, uint32_t a) const {
    if (a >= 255) {
      std::fill(pixels + from, pixels + to, opaque);
    } else {
      for (int i = from; i < to; ++i) pixels[i] = interpolate255(opaque, a, pixels[i], 255 - a);
    }
  }
};

// x * a / 255 for each byte.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

struct GradientRuns {
  const GradientPaint& paint;
  int originX;  // device x of pixel 0 in a row

  template <GradientPaint::Form form>
  static float position(float gx, float gy, float focal) {
    if constexpr (form == GradientPaint::Form::Linear) {
      return (gx + 1) * 0.5f;
    } else if constexpr (form == GradientPaint::Form::Radial) {
      return std::sqrt(gx * gx + gy * gy);
    } else {
      // The circles from the focal point (radius 0) to the square's circle
      // (radius 1): the one through (gx, gy).
      const float dx = gx - focal, dd = dx * dx + gy * gy, de = -focal * dx, a = focal * focal - 1;
      return (de - std::sqrt(std::max(0.0f, de * de - a * dd))) / a;
    }
  }

  template <uint8_t spread>
  static int index(float t) {
    if constexpr (spread == FillStyle::Repeat) {
      t -= std::floor(t);
    } else if constexpr (spread == FillStyle::Reflect) {
      t = std::abs(t);
      t -= 2 * std::floor(t * 0.5f);
      if (t > 1) t = 2 - t;
    }
    // Written so that a position that is not a number takes the first colour.
    return !(t > 0) ? 0 : t >= 1 ? 255 : static_cast<int>(t * 255 + 0.5f);
  }

  template <GradientPaint::Form form, uint8_t spread>
  void runOf(uint32_t* pixels, int y, int from, int to, uint32_t a) const {
    const QTransform& m = paint.toSquare;
    const double px = originX + from + 0.5, py = y + 0.5;
    float gx = static_cast<float>(m.m11() * px + m.m21() * py + m.dx());
    float gy = static_cast<float>(m.m12() * px + m.m22() * py + m.dy());
    const float stepX = static_cast<float>(m.m11()), stepY = static_cast<float>(m.m12());
    const float focal = static_cast<float>(paint.focal);
    const std::array<QRgb, 256>& colors = *paint.colors;
    for (int i = from; i < to; ++i, gx += stepX, gy += stepY) {
      uint32_t c = colors[index<spread>(position<form>(gx, gy, focal))];
      if (a < 255) c = byteMul(c, a);
      const uint32_t alpha = c >> 24;
      pixels[i] = alpha == 255 ? c : c + byteMul(pixels[i], 255 - alpha);
    }
  }

  template <GradientPaint::Form form>
  void runForm(uint32_t* pixels, int y, int from, int to, uint32_t a) const {
    switch (paint.spread) {
      case FillStyle::Repeat:
        return runOf<form, FillStyle::Repeat>(pixels, y, from, to, a);
      case FillStyle::Reflect:
        return runOf<form, FillStyle::Reflect>(pixels, y, from, to, a);
      default:
        return runOf<form, FillStyle::Pad>(pixels, y, from, to, a);
    }
  }

  void run(uint32_t* pixels, int y, int from, int to, uint32_t a) const {
    switch (paint.form) {
      case GradientPaint::Form::Linear:
        return runForm<GradientPaint::Form::Linear>(pixels, y, from, to, a);
      case GradientPaint::Form::Radial:
        return runForm<GradientPaint::Form::Radial>(pixels, y, from, to, a);
      case GradientPaint::Form::Focal:
        return runForm<GradientPaint::Form::Focal>(pixels, y, from, to, a);
    }
  }
};

}  // namespace

void CoverageRasterizer::setTarget(uchar* bits, qsizetype bytesPerLine, const QRect& clip) {
  bits_ = bits;
  bytesPerLine_ = bytesPerLine;
  clip_ = clip;
}

void CoverageRasterizer::addEdge(double x0, double y0, double x1, double y1) {
  if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const double top = clip_.top(), bottom = clip_.bottom() + 1.0;
  const double left = clip_.left(), right = clip_.right() + 1.0;
  // Rows outside the clip are cut away.
  if (std::max(y0, y1) <= top || std::min(y0, y1) >= bottom) return;
  // Points between two finite points, written so that no step can
  // overflow, however far out the points lie.
  auto lerp = [](double a, double b, double t) { return (1 - t) * a + t * b; };
  auto xAtY = [&](double y) { return lerp(x0, x1, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
  if (y0 < top || y1 < top) {
    const double x = xAtY(top);
    (y0 < top ? x0 : x1) = x;
    (y0 < top ? y0 : y1) = top;
  }
  if (y0 > bottom || y1 > bottom) {
    const double x = xAtY(bottom);
    (y0 > bottom ? x0 : x1) = x;
    (y0 > bottom ? y0 : y1) = bottom;
  }
  if (y0 == y1) return;
  // Pieces beside the clip run down its sides: coverage carries along a
  // row from the left, and each row is only read up to its last edge.
  auto push = [&](double ax, double ay, double bx, double by) {
    if (ay == by || !std::isfinite(ax) || !std::isfinite(bx)) return;
    ax = std::clamp(ax, left, right);
    bx = std::clamp(bx, left, right);
    edges_.push_back({static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx), static_cast<float>(by)});
    edgeRows_ += std::abs(by - ay) + 1;
    minX_ = std::min({minX_, ax, bx});
    maxX_ = std::max({maxX_, ax, bx});
    minY_ = std::min({minY_, ay, by});
    maxY_ = std::max({maxY_, ay, by});
  };
  // Split where the edge crosses the clip's sides, so clamping keeps the
  // edge's course inside.
  double cuts[2];
  int n = 0;
  for (const double side : {left, right}) {
    if ((x0 < side) != (x1 < side) && x0 != side && x1 != side) {
      cuts[n++] = std::clamp((side - x0) / (x1 - x0), 0.0, 1.0);
    }
  }
  if (n == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
  double fromX = x0, fromY = y0;
  for (int i = 0; i < n; ++i) {
    const double x = lerp(x0, x1, cuts[i]), y = lerp(y0, y1, cuts[i]);
    push(fromX, fromY, x, y);
    fromX = x;
    fromY = y;
  }
  push(fromX, fromY, x1, y1);
}

bool CoverageRasterizer::addPath(const QPainterPath& path, const QTransform& m) {
  edges_.clear();
  edgeRows_ = 0;
  minX_ = minY_ = INFINITY;
  maxX_ = maxY_ = -INFINITY;
  QPointF start, last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isCurveTo()) {
      edges_.clear();
      return false;
    }
    const QPointF p = mapAffine(m, e.x, e.y);
    if (e.isMoveTo()) {
      if (i > 0) addEdge(last.x(), last.y(), start.x(), start.y());
      start = p;
    } else {
      addEdge(last.x(), last.y(), p.x(), p.y());
    }
    last = p;
  }
  if (path.elementCount() > 0) addEdge(last.x(), last.y(), start.x(), start.y());
  return true;
}

bool CoverageRasterizer::affordable(double pixelWork) {
  leftOut_ = false;
  if (edges_.empty()) return true;
  // Each band looks at every edge; each row an edge crosses is a few
  // cells; each pixel of the area is read and may be painted.
  const double height = std::min<double>(clip_.height(), maxY_ - minY_ + 1);
  const double width = std::min<double>(clip_.width(), maxX_ - minX_ + 1);
  const double bands = 1 + std::max(0.0, height) * (width + 2) / kBandCells;
  const double cost =
      static_cast<double>(edges_.size()) * bands * 2 + edgeRows_ * 4 + std::max(0.0, height * width) * pixelWork;
  if (cost > static_cast<double>(workLimit_ > work_ ? workLimit_ - work_ : 0)) {
    work_ += edges_.size();  // making the edges cost something too
    edges_.clear();
    leftOut_ = true;
    return false;
  }
  work_ += static_cast<size_t>(cost);
  return true;
}

bool CoverageRasterizer::fill(const QPainterPath& path, const QTransform& m, QRgb color) {
  if (!addPath(path, m)) return false;
  // Opaque runs are stored whole; others are blended pixel by pixel.
  if (!affordable(qAlpha(color) == 255 ? 1 : 4)) return true;
  SolidPaint paint{color | 0xff000000u};
  render(paint, static_cast<float>(qAlpha(color)), path.fillRule() == Qt::OddEvenFill);
  return true;
}

bool CoverageRasterizer::fill(const QPainterPath& path, const QTransform& m, const GradientPaint& gradient) {
  if (!gradient.colors || !addPath(path, m)) return false;
  if (!affordable(6)) return true;  // a gradient works out and blends each pixel's colour
  GradientRuns paint{gradient, 0};
  render(paint, 255, path.fillRule() == Qt::OddEvenFill);
  return true;
}

void CoverageRasterizer::accumulate(const Edge& e, int rows) {
  float x0 = e.x0 - originX_, y0 = e.y0 - bandTop_, x1 = e.x1 - originX_, y1 = e.y1 - bandTop_;
  float direction = 1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    direction = -1;
  }
  // An edge this short adds nothing that shows, and its slope could
  // overflow.
  if (!(y1 - y0 > 1e-4f)) return;
  const float width = static_cast<float>(stride_ - 2);
  const float dxdy = (x1 - x0) / (y1 - y0);
  // y0 < rows and y1 > 0 here, and x stays within 0..width: casts floor.
  const int first = y0 <= 0 ? 0 : static_cast<int>(y0);
  const int last = std::min(rows, static_cast<int>(y1) + (y1 > static_cast<int>(y1) ? 1 : 0));
  for (int y = first; y < last; ++y) {
    const float top = std::max(static_cast<float>(y), y0);
    const float bottom = std::min(static_cast<float>(y + 1), y1);
    if (bottom <= top) continue;
    const float d = (bottom - top) * direction;
    const float xa = std::clamp(x0 + (top - y0) * dxdy, 0.0f, width);
    const float xb = std::clamp(x0 + (bottom - y0) * dxdy, 0.0f, width);
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    float* row = cells_.data() + static_cast<size_t>(y) * stride_;
    uint64_t* marks = marks_.data() + static_cast<size_t>(y) * markWords_;
    auto add = [&](int x, float v) {
      row[x] += v;
      marks[x >> 6] |= uint64_t{1} << (x & 63);
    };
    const int loCell = static_cast<int>(lo);
    const int hiCell = static_cast<int>(hi) + (hi > static_cast<int>(hi) ? 1 : 0);
    if (hiCell <= loCell + 1) {
      // Within one column: the part left of the edge's middle stays in
      // this cell, the rest carries on to the next.
      const float mid = 0.5f * (xa + xb) - loCell;
      add(loCell, d * (1 - mid));
      add(loCell + 1, d * mid);
      continue;
    }
    // Across several columns: each gets the slice of the trapezoid it holds.
    const float slope = 1 / (hi - lo);
    const float loFrac = lo - loCell;
    const float firstArea = 0.5f * slope * (1 - loFrac) * (1 - loFrac);
    const float hiFrac = hi - hiCell + 1;
    const float lastArea = 0.5f * slope * hiFrac * hiFrac;
    add(loCell, d * firstArea);
    if (hiCell == loCell + 2) {
      add(loCell + 1, d * (1 - firstArea - lastArea));
    } else {
      const float second = slope * (1.5f - loFrac);
      add(loCell + 1, d * (second - firstArea));
      for (int x = loCell + 2; x < hiCell - 1; ++x) add(x, d * slope);
      const float before = second + (hiCell - loCell - 3) * slope;
      add(hiCell - 1, d * (1 - before - lastArea));
    }
    add(hiCell, d * lastArea);
  }
}

template <class Paint>
void CoverageRasterizer::render(Paint& paint, float scale, bool evenOdd) {
  if (edges_.empty() || !bits_ || scale <= 0) {
    edges_.clear();
    return;
  }
  const int left = std::max(clip_.left(), ifloor(minX_));
  const int right = std::min(clip_.right() + 1, ifloor(maxX_) + 1);
  const int top = std::max(clip_.top(), ifloor(minY_));
  const int bottom = std::min(clip_.bottom() + 1, ifloor(maxY_) + 1);
  if (right <= left || bottom <= top) {
    edges_.clear();
    return;
  }
  originX_ = left;
  if constexpr (requires { paint.originX; }) paint.originX = left;
  const int width = right - left;
  stride_ = width + 2;
  markWords_ = (stride_ + 63) / 64;
  const int bandRows = std::max(1, kBandCells / stride_);
  // Cells and marks are left cleared after every band.
  if (cells_.size() < static_cast<size_t>(bandRows) * stride_) cells_.assign(static_cast<size_t>(bandRows) * stride_, 0);
  if (marks_.size() < static_cast<size_t>(bandRows) * markWords_) marks_.assign(static_cast<size_t>(bandRows) * markWords_, 0);

  auto level = [&](float sum) {
    float coverage = std::abs(sum);
    if (coverage > 1) {
      if (evenOdd) {
        coverage -= 2 * static_cast<float>(static_cast<int>(coverage * 0.5f));
        if (coverage > 1) coverage = 2 - coverage;
      } else {
        coverage = 1;
      }
    }
    return static_cast<uint32_t>(coverage * scale + 0.5f);
  };
  for (bandTop_ = top; bandTop_ < bottom; bandTop_ += bandRows) {
    const int rows = std::min(bandRows, bottom - bandTop_);
    for (const Edge& e : edges_) {
      if (std::max(e.y0, e.y1) <= bandTop_ || std::min(e.y0, e.y1) >= bandTop_ + rows) continue;
      accumulate(e, rows);
    }
    for (int r = 0; r < rows; ++r) {
      float* row = cells_.data() + static_cast<size_t>(r) * stride_;
      uint64_t* marks = marks_.data() + static_cast<size_t>(r) * markWords_;
      const int y = bandTop_ + r;
      auto* pixels = reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_) + left;
      float sum = 0;
      int next = 0;  // the first pixel not yet painted
      for (int w = 0; w < markWords_; ++w) {
        for (uint64_t bits = marks[w]; bits; bits &= bits - 1) {
          const int x = w * 64 + std::countr_zero(bits);
          // The run up to this cell has the coverage reached so far.
          if (const int end = std::min(x, width); next < end) {
            if (const uint32_t a = level(sum); a > 0) paint.run(pixels, y, next, end, a);
          }
          sum += row[x];
          row[x] = 0;
          if (x < width) {
            if (const uint32_t a = level(sum); a > 0) paint.run(pixels, y, x, x + 1, a);
          }
          next = x + 1;
        }
        marks[w] = 0;
      }
    }
  }
  edges_.clear();
}

}  // namespace swf
