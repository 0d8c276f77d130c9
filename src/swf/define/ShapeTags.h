#pragma once

// DefineShape, DefineShape2, DefineShape3 and DefineShape4: styles and edge
// records, built into a Shape.

#include <cstdint>
#include <span>

#include "swf/define/Shape.h"

namespace swf {

// Parses the body of DefineShape `version` (1-4) and builds its outlines.
// Returns false when the body is unusable; a body cut short keeps the edges
// read so far, and so does a shape past limits::kMaxShapeRecords records.
bool parseShape(std::span<const uint8_t> body, int version, Shape& out);

}  // namespace swf
