#pragma once

// DefineMorphShape and DefineMorphShape2: a shape given at its start and
// its end, every style and edge in pairs, shown at any ratio between the
// two (the ratio of the PlaceObject that places it, 0 to 65535).

#include <cstdint>
#include <span>
#include <vector>

#include "swf/define/EdgeModel.h"
#include "swf/define/Shape.h"

namespace swf {

struct MorphShape {
  uint16_t id = 0;
  std::vector<FillStyle> startFills, endFills;  // parallel
  std::vector<LineStyle> startLines, endLines;  // parallel
  // Edges of the start shape with their styles, and the end shape's edge
  // of the same number (missing ones stay as at the start).
  std::vector<Edge> startEdges, endEdges;
};

// Parses the body of DefineMorphShape `version` (1 or 2). False when the
// body is unusable; edges cut short keep what was read.
bool parseMorphShape(std::span<const uint8_t> body, int version, MorphShape& out);

// The shape at `ratio` (0: the start, 65535: the end), its outlines built.
Shape morphAt(const MorphShape& morph, uint16_t ratio);

}  // namespace swf
