#pragma once

// What a movie defines: its characters (shapes, sprites) and its timelines as
// lists of display-list commands per frame. Built once when a movie opens;
// shapes are parsed and built the first time they are drawn.

#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "swf/Actions.h"
#include "swf/Movie.h"
#include "swf/Records.h"
#include "swf/Shape.h"

namespace swf {

namespace tag {
inline constexpr uint16_t DefineShape = 2, PlaceObject = 4, RemoveObject = 5, DoAction = 12, DefineShape2 = 22,
                          PlaceObject2 = 26, RemoveObject2 = 28, DefineShape3 = 32, DefineSprite = 39,
                          FrameLabel = 43, PlaceObject3 = 70, DefineShape4 = 83;
}

// A display filter as stored (drop shadow, blur, glow, ...): kept for the
// object, not drawn yet. Parameters longer than kMaxFilterBytes (large
// convolution matrices) are not kept.
struct Filter {
  static constexpr size_t kMaxFilterBytes = 128;
  uint8_t type = 0;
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
  ObjectName name;  // at most kMaxNameBytes
  uint16_t clipDepth = 0;
  uint8_t blendMode = 0;
  bool visible = true;
  FilterList filters;  // at most kMaxFilters

  static constexpr size_t kMaxNameBytes = 255;
  static constexpr size_t kMaxFilters = 16;
};

// A timeline as the tags of each frame that act on it (places, removes and
// action blocks), kept as references into the movie's bytes and decoded as
// they are played: a long movie costs a few bytes per tag, not a decoded
// copy of everything.
struct TimelineDefinition {
  std::vector<TagRecord> tags;
  std::vector<uint32_t> frameStarts{0};  // frame f's tags: [frameStarts[f], frameStarts[f + 1])
  std::vector<std::pair<std::string, int>> labels;

  // At least 1 once built.
  int frameCount() const { return static_cast<int>(frameStarts.size()) - 1; }
  std::span<const TagRecord> frameTags(int frame) const;
  // The frame of a label; exact match first, then ignoring ASCII case. -1 if none.
  int findLabel(const std::string& label) const;
};

struct Character {
  enum class Kind : uint8_t { Shape, Sprite, Unsupported };
  Kind kind = Kind::Unsupported;
  uint8_t shapeVersion = 0;
  uint32_t offset = 0, length = 0;  // the define tag's body in Movie::data()
  int sprite = -1;                  // index into sprites
};

class MovieDefinition {
 public:
  // Sprites nested deeper than this are not instantiated, so a sprite that
  // places itself stops there.
  static constexpr int kMaxNesting = 16;

  explicit MovieDefinition(std::shared_ptr<const Movie> movie);

  const Movie& movie() const { return *movie_; }
  const std::shared_ptr<const Movie>& moviePtr() const { return movie_; }
  // The main timeline, padded to the movie's frame count.
  const TimelineDefinition& root() const { return root_; }
  const Character* character(uint16_t id) const;
  const TimelineDefinition* sprite(const Character& c) const;
  // The timeline actions of a frame, in order (at most kMaxFrameActions).
  std::vector<FrameAction> frameActions(const TimelineDefinition& timeline, int frame) const;
  // Decodes a place or remove tag of a timeline.
  std::optional<DisplayCommand> displayCommand(const TagRecord& t) const;
  static constexpr size_t kMaxFrameActions = 64;

  // The built shape for a shape character; null for anything else. Built on
  // first use and kept; not for use from several threads at once.
  const Shape* shape(uint16_t id) const;

 private:
  void readTimeline(std::span<const TagRecord> tags, TimelineDefinition& into, bool topLevel);
  void padTo(TimelineDefinition& timeline, int frames);
  void define(const TagRecord& t);

  std::shared_ptr<const Movie> movie_;
  TimelineDefinition root_;
  std::vector<TimelineDefinition> sprites_;
  std::unordered_map<uint16_t, Character> characters_;
  size_t spriteTags_ = 0;  // tags indexed inside sprites, capped like the movie's
  mutable std::unordered_map<uint16_t, std::unique_ptr<Shape>> shapes_;
};

// Decodes one PlaceObject/PlaceObject2/PlaceObject3/RemoveObject/RemoveObject2 body.
std::optional<DisplayCommand> decodeDisplayCommand(uint16_t code, std::span<const uint8_t> body);

}  // namespace swf
