#pragma once

// How bitmap fills are painted: the bitmap seen through a colour transform,
// kept for the frames that follow, and the test that lets a fill which is
// just the bitmap's own rectangle be drawn as an image.

#include <QImage>
#include <QMargins>
#include <QPainterPath>
#include <QTransform>
#include <cstdint>
#include <unordered_map>

#include "swf/read/Records.h"

namespace swf {

// `image` (premultiplied) through `cx`: colours unpremultiplied, transformed
// and premultiplied again, as the transform acts on plain colours.
QImage tintedBitmap(const QImage& image, const ColorTransform& cx);
// `image` with its edge pixels repeated `pad` pixels outwards on each
// side: what a clipped bitmap fill shows past the bitmap's edges.
QImage paddedBitmap(const QImage& image, const QMargins& pad);
// Whether `cx` only scales alpha (down): drawn with the painter's opacity,
// no copy of the bitmap needed.
bool onlyScalesAlpha(const ColorTransform& cx);
// Whether `outline` (shape units) is the rectangle of a bitmap of `size`
// that `bitmapToShape` places, within a tenth of a bitmap pixel.
bool outlineIsImageRect(const QPainterPath& outline, const QTransform& bitmapToShape, QSize size);
// Whether `outline` lies inside that rectangle, where a clipped fill and a
// repeating one look the same.
bool outlineInsideImage(const QPainterPath& outline, const QTransform& bitmapToShape, QSize size);

// Bitmaps made for drawing (tinted by a colour transform, padded with their
// edges) kept by character id, colour transform and padding, within a
// memory bound: when a new one does not fit, the ones kept go.
class BitmapTints {
 public:
  explicit BitmapTints(size_t memory) : memory_(memory) {}
  // `image` (the bitmap `id`) through `cx` (unless it changes nothing) and
  // padded by `pad`.
  QImage tinted(uint16_t id, const QImage& image, const ColorTransform& cx, const QMargins& pad = {});
  void clear();
  size_t bytes() const { return bytes_; }

 private:
  struct Key {
    uint16_t id;
    ColorTransform colors;
    int left, top, right, bottom;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  size_t memory_;
  size_t bytes_ = 0;
  std::unordered_map<Key, QImage, KeyHash> kept_;
};

}  // namespace swf
