/*
 * Prepares bitmaps for bitmap fills. tintedBitmap applies a colour transform to each pixel, and
 * paddedBitmap repeats the edge pixels outwards. The two outline tests map a fill's outline back
 * into bitmap pixels through the inverse of bitmapToShape and compare it with the bitmap's
 * rectangle. BitmapTints keeps each tinted and padded result under its id, transform and padding,
 * and drops every kept image when a new one would pass its memory bound.
 */
#include "swf/draw/BitmapPaint.h"

#include <algorithm>
#include <cmath>

namespace swf {
namespace {

// Measured in bitmap pixels, because outlines are compared only after being mapped back into
// bitmap space.
constexpr double kPixelTolerance = 0.1;

bool near(const QPointF& a, const QPointF& b) {
  return std::abs(a.x() - b.x()) <= kPixelTolerance && std::abs(a.y() - b.y()) <= kPixelTolerance;
}

}  // namespace

QImage tintedBitmap(const QImage& image, const ColorTransform& cx) {
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  // Clamps to 0..255 and rounds, so a red of 200 with mulR 1.5 (300) stores 255, and 127.6 stores
  // 128.
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = qUnpremultiply(src[x]);
      dst[x] = qPremultiply(qRgba(channel(qRed(p) * cx.mulR + cx.addR), channel(qGreen(p) * cx.mulG + cx.addG),
                                  channel(qBlue(p) * cx.mulB + cx.addB), channel(qAlpha(p) * cx.mulA + cx.addA)));
    }
  }
  return out;
}

QImage paddedBitmap(const QImage& image, const QMargins& pad) {
  const int w = image.width(), h = image.height();
  QImage out(w + pad.left() + pad.right(), h + pad.top() + pad.bottom(), QImage::Format_ARGB32_Premultiplied);
  // An empty source gives a null image, since it has no edge pixel to repeat.
  if (out.isNull() || w == 0 || h == 0) return {};
  for (int y = 0; y < out.height(); ++y) {
    // Rows in the top and bottom padding copy the first and last source rows; with pad.top of 2,
    // output rows 0 and 1 both read row 0.
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(std::clamp(y - pad.top(), 0, h - 1)));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Padding on the left takes the row's first pixel and padding on the right its last, so each
    // corner block repeats the nearest corner pixel.
    std::fill(dst, dst + pad.left(), src[0]);
    std::copy(src, src + w, dst + pad.left());
    std::fill(dst + pad.left() + w, dst + out.width(), src[w - 1]);
  }
  return out;
}

bool onlyScalesAlpha(const ColorTransform& cx) {
  // Alpha may only be scaled down; an alpha add or a colour change needs a tinted copy.
  return cx.mulR == 1 && cx.mulG == 1 && cx.mulB == 1 && cx.addR == 0 && cx.addG == 0 && cx.addB == 0 &&
         cx.addA == 0 && cx.mulA <= 1;
}

bool outlineIsImageRect(const QPainterPath& outline, const QTransform& bitmapToShape, QSize size) {
  const int n = outline.elementCount();
  // A rectangle is a moveTo and three lineTos, with an optional fifth element closing back to the
  // start.
  if (n < 4 || n > 5) return false;
  bool invertible = false;
  const QTransform toBitmap = bitmapToShape.inverted(&invertible);
  if (!invertible) return false;
  const QPointF corners[4] = {{0, 0}, {double(size.width()), 0}, {double(size.width()), double(size.height())},
                              {0, double(size.height())}};
  bool hit[4] = {};
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = outline.elementAt(i);
    if (i > 0 && !e.isLineTo()) return false;
    const QPointF p = toBitmap.map(QPointF(e.x, e.y));
    const auto corner = std::find_if(std::begin(corners), std::end(corners), [&](const QPointF& c) { return near(p, c); });
    if (corner == std::end(corners)) return false;
    hit[corner - corners] = true;
  }
  // Four corners in turn (a bow tie would cross two sides).
  if (!(hit[0] && hit[1] && hit[2] && hit[3])) return false;
  // Each side between consecutive corners must keep either x or y, which rejects a bow tie that
  // hits all four corners through a diagonal.
  for (int i = 0; i < 4; ++i) {
    const QPointF a = toBitmap.map(QPointF(outline.elementAt(i).x, outline.elementAt(i).y));
    const QPointF b = toBitmap.map(QPointF(outline.elementAt((i + 1) % 4).x, outline.elementAt((i + 1) % 4).y));
    if (!near(QPointF(a.x(), 0), QPointF(b.x(), 0)) && !near(QPointF(0, a.y()), QPointF(0, b.y()))) return false;
  }
  return true;
}

bool outlineInsideImage(const QPainterPath& outline, const QTransform& bitmapToShape, QSize size) {
  bool invertible = false;
  const QTransform toBitmap = bitmapToShape.inverted(&invertible);
  if (!invertible) return false;
  // The control points bound any curve, so the test errs towards false.
  const QRectF box = toBitmap.map(outline).controlPointRect();
  return box.left() >= -kPixelTolerance && box.top() >= -kPixelTolerance &&
         box.right() <= size.width() + kPixelTolerance && box.bottom() <= size.height() + kPixelTolerance;
}

size_t BitmapTints::KeyHash::operator()(const Key& k) const {
  // Mixes the colour hash by a large odd multiplier, then adds the id and folds in each padding
  // side.
  size_t h = hashOf(k.colors) * 0x9E3779B97F4A7C15ull + k.id;
  for (const int v : {k.left, k.top, k.right, k.bottom}) h = h * 31 + static_cast<size_t>(v);
  return h;
}

QImage BitmapTints::tinted(uint16_t id, const QImage& image, const ColorTransform& cx, const QMargins& pad) {
  const Key key{id, cx, pad.left(), pad.top(), pad.right(), pad.bottom()};
  if (const auto it = kept_.find(key); it != kept_.end()) return it->second;
  QImage made = cx.isIdentity() ? image : tintedBitmap(image, cx);
  if (!pad.isNull()) made = paddedBitmap(made, pad);
  const size_t bytes = static_cast<size_t>(std::max<qsizetype>(0, made.sizeInBytes()));
  // The whole cache is cleared at once rather than one entry at a time.
  if (bytes_ + bytes > memory_) clear();
  // An image bigger than the whole bound is returned without being kept, so a 10 MB image under an
  // 8 MB bound is rebuilt on every call.
  if (bytes <= memory_) {
    bytes_ += bytes;
    kept_[key] = made;
  }
  return made;
}

void BitmapTints::clear() {
  kept_.clear();
  bytes_ = 0;
}

}  // namespace swf
