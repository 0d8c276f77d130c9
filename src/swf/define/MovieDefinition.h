#pragma once

// What a movie defines: its character dictionary and its timelines (the
// main one and each sprite's) as the tags of each frame. Built once when a
// movie opens; characters are built the first time they are drawn.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <QImage>

#include "swf/Limits.h"
#include "swf/define/ActionTags.h"
#include "swf/define/BitmapCache.h"
#include "swf/define/ButtonTags.h"
#include "swf/define/Characters.h"
#include "swf/define/DisplayTags.h"
#include "swf/define/EditTextTags.h"
#include "swf/define/FontTags.h"
#include "swf/define/MorphShapeTags.h"
#include "swf/define/TextLayout.h"
#include "swf/define/Shape.h"
#include "swf/define/TimelineDefinition.h"
#include "swf/read/Movie.h"

namespace swf {

class MovieDefinition {
 public:
  // `shapeMemory`, `bitmapMemory`: what the shapes built and the bitmaps
  // decoded on demand may take at once.
  explicit MovieDefinition(std::shared_ptr<const Movie> movie,
                           size_t shapeMemory = limits::kMaxBuiltShapeBytes,
                           size_t bitmapMemory = limits::kMaxBitmapCacheBytes);

  const Movie& movie() const { return *movie_; }
  const std::shared_ptr<const Movie>& moviePtr() const { return movie_; }
  // The main timeline, padded to the movie's frame count.
  const TimelineDefinition& root() const { return root_; }
  const CharacterDictionary& characters() const { return characters_; }
  const Character* character(uint16_t id) const { return characters_.find(id); }
  // A sprite character's timeline; null for anything else.
  const TimelineDefinition* sprite(const Character& c) const;
  // The body of one of the movie's tags.
  std::span<const uint8_t> body(const TagRecord& t) const { return movie_->data().subspan(t.offset, t.length); }

  // The timeline actions of a frame, in order (at most
  // limits::kMaxFrameActions), and how many bytes of actions were read.
  std::vector<FrameAction> frameActions(const TimelineDefinition& timeline, int frame,
                                        size_t* bytesRead = nullptr) const;
  // Decodes a place or remove tag of a timeline.
  std::optional<DisplayCommand> displayCommand(const TagRecord& t) const;

  // The built shape for a shape character, or for a morph shape at
  // `ratio`; null for anything else or a shape that cannot be read. Built
  // on first use and kept (a morph shape per ratio), up to the shape memory
  // in all: past it, the shapes built before are let go, so a shape is
  // valid until the next call (or while shapeGeneration() stays, a morph
  // shape's ratio aside: a morph shape keeps its latest ratios within a
  // share of the shape memory, so that one tweened through many ratios lets
  // its own oldest go instead of every shape). Not for use from several
  // threads at once.
  const Shape* shape(uint16_t id, uint16_t ratio = 0) const;
  // Changes whenever built shapes are let go: whoever keeps things keyed
  // by their addresses forgets them then.
  uint64_t shapeGeneration() const { return shapeGeneration_; }

  // A font character with what DefineFontInfo and DefineFontName add; null
  // for anything else. Read on first use and kept for good (what a movie's fonts
  // and buttons take grows with its bytes alone), so that what holds one
  // may build shapes meanwhile.
  const Font* font(uint16_t id) const;
  // The first font of that name (case aside) with outlines; null if none.
  const Font* fontNamed(const QString& name) const;

  // A text field character; null for anything else. Kept for good.
  const EditText* editText(uint16_t id) const;
  // The fonts of the movie, for laying text out.
  FontSource fontSource() const;

  // A button character with its DefineButtonCxform; null for anything
  // else. Read on first use and kept for good, as fonts are.
  const Button* button(uint16_t id) const;

  // The picture of a bitmap character (premultiplied ARGB32); a null image
  // for anything else or a bitmap that cannot be decoded. Decoded on first
  // use and kept within the bitmap memory (see BitmapCache). Not for use
  // from several threads at once.
  QImage bitmap(uint16_t id) const;
  // The pixels drawing a bitmap would decode now: none when it is kept
  // (or cannot be decoded), else the size its header declares.
  size_t bitmapPixelsToDecode(uint16_t id) const;
  // Memory the decoded bitmaps kept take.
  size_t bitmapBytes() const { return bitmaps_.bytes(); }

 private:
  void readTimeline(std::span<const TagRecord> tags, TimelineDefinition& into, bool topLevel);
  void define(const TagRecord& t);

  std::shared_ptr<const Movie> movie_;
  CharacterDictionary characters_;
  TimelineDefinition root_;
  std::vector<TimelineDefinition> sprites_;
  size_t spriteTags_ = 0;  // tags indexed inside sprites, capped like the movie's
  size_t labels_ = 0;      // labels kept in all timelines, capped
  size_t shapeMemory_;
  // A character of `kind` read once by `read` (false: unusable, kept as
  // null) and kept for good in `kept`.
  template <class T, class Read>
  const T* readOnce(std::unordered_map<uint16_t, std::unique_ptr<T>>& kept, uint16_t id, Character::Kind kind,
                    Read read) const {
    if (auto it = kept.find(id); it != kept.end()) return it->second.get();
    const Character* c = character(id);
    if (!c || c->kind != kind) return nullptr;
    auto parsed = std::make_unique<T>();
    if (!read(*c, *parsed)) parsed.reset();
    return kept.emplace(id, std::move(parsed)).first->second.get();
  }
  // Keeps a built shape (null: could not be built) under `key`.
  const Shape* keepShape(uint64_t key, std::unique_ptr<Shape> built) const;
  const MorphShape* morph(uint16_t id, const Character& c) const;
  // Lets every built shape go when `bytes` more would not fit, and counts them.
  void makeRoomForShape(size_t bytes) const;
  // Keeps a morph shape built at a ratio, under `key`, letting the oldest
  // ratios of the same morph go while its ratios would take more than their
  // share.
  const Shape* keepMorphRatio(uint16_t id, uint64_t key, std::unique_ptr<Shape> built) const;

  // Shapes by id; morph shapes by id and ratio + 1 above it.
  mutable std::unordered_map<uint64_t, std::unique_ptr<Shape>> shapes_;
  mutable std::unordered_map<uint16_t, std::unique_ptr<MorphShape>> morphs_;
  // The ratios kept of each morph shape, oldest first, with their bytes.
  struct KeptRatios {
    std::deque<std::pair<uint64_t, size_t>> keys;
    size_t bytes = 0;
  };
  mutable std::unordered_map<uint16_t, KeptRatios> morphRatios_;
  mutable size_t shapeBytes_ = 0;
  mutable uint64_t shapeGeneration_ = 0;
  std::optional<TagRecord> jpegTables_;  // the first JPEGTables tag, shared by DefineBits images
  // DefineFontInfo (1, 2) and DefineFontName tags by font id: the first of each.
  std::unordered_map<uint16_t, TagRecord> fontInfo_, fontNames_;
  std::unordered_map<uint16_t, TagRecord> buttonCxforms_;  // by button id
  std::vector<uint16_t> fontIds_;  // in the order defined
  mutable std::unordered_map<uint16_t, std::unique_ptr<Button>> buttons_;
  mutable std::unordered_map<uint16_t, std::unique_ptr<EditText>> editTexts_;
  mutable std::unordered_map<uint16_t, std::unique_ptr<Font>> fonts_;
  mutable BitmapCache bitmaps_;
  mutable std::unordered_map<uint16_t, size_t> declaredPixels_;
};

}  // namespace swf
