#pragma once

// The edge model of shapes: every edge names the fill style on its left and
// on its right and its line style. Fill regions come from joining, for each
// fill style, the edges that have it on one side into closed outlines;
// strokes from the edges of each line style in drawing order.

#include <cstdint>
#include <span>

#include "swf/define/Shape.h"

namespace swf {

// One edge as read: a straight line or a quadratic curve, with the fill
// styles on its left (fill0) and right (fill1) and its line style.
struct Edge {
  int32_t x0, y0, cx, cy, x1, y1;
  bool curve;
  uint32_t fill0, fill1, line;
};

// Builds the layer's fill paths and line paths from its edges. Returns what
// they cover, strokes included, in twips.
QRectF buildOutlines(ShapeLayer& layer, std::span<const Edge> edges);

}  // namespace swf
