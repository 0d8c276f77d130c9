#pragma once

// PlaceObject, PlaceObject2, PlaceObject3, RemoveObject and RemoveObject2:
// the commands that build a timeline's display list.

#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "swf/Limits.h"
#include "swf/read/Records.h"

namespace swf {

// A display filter as stored (drop shadow, blur, glow, ...): kept for the
// object, not drawn yet. Parameters longer than limits::kMaxFilterBytes
// (large convolution matrices) are not kept.
struct Filter {
  enum Type : uint8_t {
    DropShadow = 0, Blur = 1, Glow = 2, Bevel = 3, GradientGlow = 4, Convolution = 5, ColorMatrix = 6, GradientBevel = 7
  };
  uint8_t type = DropShadow;
  std::vector<uint8_t> parameters;
};
// Objects share these: a display list and its snapshots copy objects often.
using FilterList = std::shared_ptr<const std::vector<Filter>>;
using ObjectName = std::shared_ptr<const std::string>;

// One PlaceObject or RemoveObject. For a place, the has* flags say which
// properties it sets; the rest are kept from the object already there.
struct DisplayCommand {
  enum class Kind : uint8_t { Place, Remove };
  Kind kind = Kind::Place;
  uint16_t depth = 0;
  bool move = false;  // modifies (or replaces) the object at the depth
  bool hasCharacter = false, hasMatrix = false, hasColorTransform = false, hasRatio = false, hasName = false,
       hasClipDepth = false, hasBlendMode = false, hasFilters = false, hasVisible = false;
  uint16_t character = 0;
  QTransform matrix;
  ColorTransform colorTransform;
  uint16_t ratio = 0;
  ObjectName name;  // at most limits::kMaxNameBytes
  uint16_t clipDepth = 0;
  uint8_t blendMode = 0;
  bool visible = true;
  FilterList filters;  // at most limits::kMaxFilters
};

// Reads one filter of a filter list (PlaceObject3, DefineButton2); false
// for an unknown type, whose length cannot be known.
bool readFilter(ByteReader& in, Filter& f);

// Whether a tag code is one of the five above; one of the two removes.
bool isDisplayTag(uint16_t code);
bool isRemoveTag(uint16_t code);
// The depth a remove tag's body names.
std::optional<uint16_t> removedDepth(uint16_t code, std::span<const uint8_t> body);

// Decodes one of their bodies; nothing for a body that is not a command.
std::optional<DisplayCommand> decodeDisplayCommand(uint16_t code, std::span<const uint8_t> body);

}  // namespace swf
