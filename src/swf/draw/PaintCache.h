#pragma once

// The paint of shape styles, made once per style and colour transform and
// kept: brushes and pens for QPainter, colour tables for the engine's own
// filler. Keyed by the styles' addresses and their shape's serial, so it is
// cleared whenever the shapes they belong to may have gone.

#include <QBrush>
#include <QPen>
#include <QtGui/qrgb.h>
#include <array>
#include <memory>
#include <unordered_map>

#include "swf/define/Shape.h"

namespace swf {

class PaintCache {
 public:
  // `serial` is the serial of the shape the style belongs to.
  const QBrush& brush(const FillStyle& fill, const ColorTransform& colors, uint64_t serial = 0);
  const QPen& pen(const LineStyle& line, const ColorTransform& colors, uint64_t serial = 0);
  // The same pen as a one-pixel cosmetic line: what a line a pixel wide or
  // less is drawn with.
  const QPen& thinPen(const LineStyle& line, const ColorTransform& colors, uint64_t serial = 0);
  // The colours of a gradient fill; null for a fill without stops.
  const std::array<QRgb, 256>* gradientColors(const FillStyle& fill, const ColorTransform& colors,
                                              uint64_t serial = 0);
  void clear();

 private:
  template <class Style>
  struct Key {
    const Style* style;
    uint64_t serial;
    ColorTransform colors;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    template <class Style>
    size_t operator()(const Key<Style>& k) const {
      return (hashOf(k.colors) + k.serial) * 0x9E3779B97F4A7C15ull + std::hash<const void*>()(k.style);
    }
  };

  std::unordered_map<Key<FillStyle>, QBrush, KeyHash> brushes_;
  std::unordered_map<Key<LineStyle>, QPen, KeyHash> pens_;
  std::unordered_map<Key<LineStyle>, QPen, KeyHash> thinPens_;
  std::unordered_map<Key<FillStyle>, std::unique_ptr<std::array<QRgb, 256>>, KeyHash> gradients_;
};

}  // namespace swf
