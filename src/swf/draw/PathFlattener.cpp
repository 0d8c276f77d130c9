#include "swf/draw/PathFlattener.h"

#include <algorithm>
#include <cmath>

#include "swf/Limits.h"

namespace swf {
namespace {

// How far a flattened curve may stray from the true one, in pixels (Qt's
// own is half a pixel).
constexpr double kFlatness = 0.25;
// A curve cut for a view is halved until a part needs this few pieces, or
// lies outside the view, or has been halved this often.
constexpr int kPiecesPerPart = 16;
constexpr int kMaxHalvings = 40;
// What a kept path costs besides its elements.
constexpr size_t kPathOverhead = 96;

// Wang's bound: n straight pieces stay within kFlatness of a cubic whose
// second differences reach `bend` pixels.
int piecesFor(QPointF p0, QPointF c1, QPointF c2, QPointF p3, double pixelsPerUnit) {
  const QPointF d1 = p0 - 2 * c1 + c2, d2 = c1 - 2 * c2 + p3;
  const double bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) * pixelsPerUnit;
  const double n = std::ceil(std::sqrt(0.75 * bend / kFlatness));
  return !(n > 1) ? 1 : n >= limits::kMaxPiecesPerCurve ? limits::kMaxPiecesPerCurve : static_cast<int>(n);
}

void addPieces(QPainterPath& out, QPointF p0, QPointF c1, QPointF c2, QPointF p3, int pieces) {
  for (int k = 1; k < pieces; ++k) {
    const double t = static_cast<double>(k) / pieces, u = 1 - t;
    out.lineTo(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
  }
  out.lineTo(p3);
}

bool hasCurves(const QPainterPath& path) {
  for (int i = 0; i < path.elementCount(); ++i) {
    if (path.elementAt(i).isCurveTo()) return true;
  }
  return false;
}

// Calls curve(p0, c1, c2, p3) for each curve and line(p) for each other
// element but the first of a subpath, move(p) for those.
template <class Move, class Line, class Curve>
void walk(const QPainterPath& path, Move&& move, Line&& line, Curve&& curve) {
  QPointF last;
  const int n = path.elementCount();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      move(QPointF(e));
    } else if (e.isLineTo() || i + 2 >= n) {
      line(QPointF(e));
    } else {
      curve(last, QPointF(e), QPointF(path.elementAt(i + 1)), QPointF(path.elementAt(i + 2)));
      i += 2;
    }
    last = path.elementAt(i);
  }
}

}  // namespace

double largestStretch(const QTransform& m) {
  const double sum = m.m11() * m.m11() + m.m12() * m.m12() + m.m21() * m.m21() + m.m22() * m.m22();
  const double det = m.m11() * m.m22() - m.m12() * m.m21();
  return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

void PathFlattener::clear() {
  kept_.clear();
  bytes_ = 0;
}

const QPainterPath& PathFlattener::flatten(const QPainterPath& path, const QTransform& toDevice, const QRectF& view,
                                           size_t allowance, size_t& made, uint64_t serial) {
  const double stretch = largestStretch(toDevice);
  if (!(stretch > 0) || !std::isfinite(stretch)) return path;
  // A path up to a few times the view's size is kept for its size; one
  // far larger is cut for the view alone.
  if (fitsView(path, toDevice, view)) return flattenForSize(path, serial, stretch, allowance, made);
  if (!hasCurves(path)) return path;
  return flattenForView(path, toDevice, view, allowance, made);
}

bool PathFlattener::fitsView(const QPainterPath& path, const QTransform& toDevice, const QRectF& view) {
  const QRectF reach = view.adjusted(-view.width(), -view.height(), view.width(), view.height());
  const QRectF box = toDevice.mapRect(path.controlPointRect());
  // Compared side by side: a box of no width or height (a straight run of
  // curves) fits as well as any.
  return box.left() >= reach.left() && box.right() <= reach.right() && box.top() >= reach.top() &&
         box.bottom() <= reach.bottom();
}

const QPainterPath& PathFlattener::flattenForSize(const QPainterPath& path, uint64_t serial, double stretch,
                                                  size_t allowance, size_t& made) {
  // Sizes go in steps of two, and the pieces are made for the largest size
  // of a step.
  int exponent;
  const double mantissa = std::frexp(stretch, &exponent);  // stretch = mantissa * 2^exponent
  const int step = std::clamp(mantissa > 0.5 ? exponent : exponent - 1, -30, 30);
  const Key key{&path, serial, step};
  if (auto found = kept_.find(key); found != kept_.end()) return found->second;
  // Kept as it is (the copy shares the path's data), so that the next
  // frame need not look again.
  if (!hasCurves(path)) return keep(key, path);
  const double pixelsPerUnit = std::ldexp(1.0, step);

  // A path that needs more pieces than a path may have is cut more
  // coarsely, each curve in proportion.
  size_t total = 0;
  walk(path, [](QPointF) {}, [](QPointF) {},
       [&](QPointF p0, QPointF c1, QPointF c2, QPointF p3) { total += piecesFor(p0, c1, c2, p3, pixelsPerUnit); });
  const double share = total > limits::kMaxPiecesPerPath ? static_cast<double>(limits::kMaxPiecesPerPath) / total : 1;
  const size_t pieces = static_cast<size_t>(std::ceil(static_cast<double>(total) * share));

  // Past the frame's allowance curves are chords, and such a path is not kept.
  const bool chords = pieces > allowance;
  QPainterPath out;
  out.setFillRule(path.fillRule());
  out.reserve(static_cast<int>(std::min<size_t>(path.elementCount() + (chords ? 0 : pieces), INT32_MAX / 4)));
  walk(path, [&](QPointF p) { out.moveTo(p); }, [&](QPointF p) { out.lineTo(p); },
       [&](QPointF p0, QPointF c1, QPointF c2, QPointF p3) {
         if (chords) {
           out.lineTo(p3);
           ++made;
           return;
         }
         const int n = std::max(1, static_cast<int>(piecesFor(p0, c1, c2, p3, pixelsPerUnit) * share));
         addPieces(out, p0, c1, c2, p3, n);
         made += static_cast<size_t>(n);
       });
  if (chords) {
    viewPath_ = std::move(out);
    return viewPath_;
  }
  const size_t elementBytes = static_cast<size_t>(out.elementCount()) * sizeof(QPainterPath::Element);
  return keep(key, std::move(out), elementBytes);
}

const QPainterPath& PathFlattener::keep(const Key& key, QPainterPath path, size_t elementBytes) {
  const size_t bytes = elementBytes + kPathOverhead;
  if (bytes_ + bytes > limits::kMaxFlatCacheBytes) clear();
  bytes_ += bytes;
  return kept_.emplace(key, std::move(path)).first->second;
}

const QPainterPath& PathFlattener::flattenForView(const QPainterPath& path, const QTransform& toDevice,
                                                  const QRectF& view, size_t allowance, size_t& made) {
  QPainterPath out;
  out.setFillRule(path.fillRule());
  out.reserve(path.elementCount());
  size_t pieces = 0;
  const size_t cap = std::min(allowance, limits::kMaxPiecesPerPath);
  // Halves a curve (p: shape units, d: the same points on the device)
  // until each part can be cut as it is, or lies outside the view.
  auto cut = [&](auto& self, QPointF p0, QPointF c1, QPointF c2, QPointF p3, int halvings) -> void {
    const QPointF d0 = toDevice.map(p0), d1 = toDevice.map(c1), d2 = toDevice.map(c2), d3 = toDevice.map(p3);
    const double left = std::min({d0.x(), d1.x(), d2.x(), d3.x()}), right = std::max({d0.x(), d1.x(), d2.x(), d3.x()});
    const double top = std::min({d0.y(), d1.y(), d2.y(), d3.y()}), bottom = std::max({d0.y(), d1.y(), d2.y(), d3.y()});
    const bool outside = right < view.left() || left > view.right() || bottom < view.top() || top > view.bottom();
    if (outside || pieces >= cap || !std::isfinite(left + right + top + bottom)) {
      // The curve lies inside the hull of its points: outside the view, its
      // chord changes nothing that shows.
      out.lineTo(p3);
      ++pieces;
      return;
    }
    const int n = piecesFor(d0, d1, d2, d3, 1.0);
    if (n <= kPiecesPerPart || halvings >= kMaxHalvings) {
      const int allowed = static_cast<int>(std::min<size_t>(n, cap - pieces));
      addPieces(out, p0, c1, c2, p3, std::max(1, allowed));
      pieces += static_cast<size_t>(std::max(1, allowed));
      return;
    }
    // de Casteljau at the middle.
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF ab = (a + b) / 2, bc = (b + c) / 2, mid = (ab + bc) / 2;
    self(self, p0, a, ab, mid, halvings + 1);
    self(self, mid, bc, c, p3, halvings + 1);
  };
  walk(path, [&](QPointF p) { out.moveTo(p); }, [&](QPointF p) { out.lineTo(p); },
       [&](QPointF p0, QPointF c1, QPointF c2, QPointF p3) { cut(cut, p0, c1, c2, p3, 0); });
  made += pieces;
  viewPath_ = std::move(out);
  return viewPath_;
}

}  // namespace swf
