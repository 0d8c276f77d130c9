#pragma once

// DefineShape, DefineShape2, DefineShape3 and DefineShape4: styles and edge
// records, built into a Shape.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "swf/define/EdgeModel.h"
#include "swf/define/Shape.h"
#include "swf/read/ByteReader.h"

namespace swf {

// Parses the body of DefineShape `version` (1-4) and builds its outlines.
// Returns false when the body is unusable; a body cut short keeps the edges
// read so far, and so does a shape past limits::kMaxShapeRecords records.
bool parseShape(std::span<const uint8_t> body, int version, Shape& out);

// Sets a built shape's elementCount.
void countElements(Shape& shape);

// Reads new style arrays met among the records (DefineShape 2 and up) and
// the new style index widths; false stops the reading. Without one, the
// new-styles flag is passed over, as DefineShape 1 does.
using NewStylesReader = std::function<bool(ByteReader& in, uint32_t& fillBits, uint32_t& lineBits)>;
// Reads shape records up to the end record, what runs out, or
// limits::kMaxShapeRecords, adding each edge to `edges` with its absolute
// points and the styles in force. Shared by shapes and morph shapes.
void readShapeEdges(ByteReader& in, uint32_t fillBits, uint32_t lineBits, std::vector<Edge>& edges,
                    const NewStylesReader& newStyles = {});

}  // namespace swf
