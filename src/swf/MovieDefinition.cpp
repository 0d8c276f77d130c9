/*
 * Builds what a movie defines in one pass over its top-level tags: define tags become characters
 * keyed by id, each sprite's inner tags are indexed into a timeline of their own, and place,
 * remove and DoAction tags are grouped per frame on the main timeline, which is then padded or
 * trimmed to the header's frame count. Timelines hold TagRecords that point into the movie's
 * bytes, so a place or remove is decoded into a DisplayCommand, and an action block into frame
 * actions, only when asked for. Shapes are parsed on first request and cached, a failed parse
 * included.
 */
#include "swf/MovieDefinition.h"

#include <algorithm>
#include <cctype>

#include "swf/ByteReader.h"

namespace swf {
namespace {

// Lowers each byte through unsigned char so std::tolower never sees a negative value; strings of
// different lengths never match.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The parameter size of each filter type; gradient filters depend on their
// colour count, convolution on its matrix size.
bool readFilter(ByteReader& in, Filter& f) {
  // Reads the type and any count bytes, then seeks back to just after the type and reads the whole
  // block, so the counts are part of `size`.
  if (!in.readU8(f.type)) return false;
  size_t size = 0;
  const size_t start = in.position();
  switch (f.type) {
    case 0: size = 23; break;  // drop shadow
    case 1: size = 9; break;   // blur
    case 2: size = 15; break;  // glow
    case 3: size = 27; break;  // bevel
    case 4:                    // gradient glow
    case 7: {                  // gradient bevel
      uint8_t colors;
      if (!in.readU8(colors)) return false;
      // The leading 1 is the colour count byte itself: two colours give 1 + 10 + 19 = 30 bytes.
      size = 1 + colors * 5u + 19;
      break;
    }
    case 5: {  // convolution
      uint8_t w, h;
      if (!in.readU8(w) || !in.readU8(h)) return false;
      // A 3 x 3 matrix gives 2 + 8 + 36 + 5 = 51 bytes; 8 x 8 gives 271.
      size = 2 + 8 + 4u * w * h + 5;
      break;
    }
    case 6: size = 80; break;  // colour matrix
    // An unknown type has no known size, so the caller's filter loop stops here.
    default: return false;
  }
  in.seek(start);
  std::span<const uint8_t> bytes;
  if (!in.readBytes(size, bytes)) return false;
  // A block over the cap is still consumed, keeping the reader on the next filter; the filter
  // keeps its type with no parameters.
  if (size <= Filter::kMaxFilterBytes) f.parameters.assign(bytes.begin(), bytes.end());
  return true;
}

std::span<const uint8_t> bodyOf(const Movie& movie, const TagRecord& t) {
  return movie.data().subspan(t.offset, t.length);
}

}  // namespace

std::span<const TagRecord> TimelineDefinition::frameTags(int frame) const {
  // frameStarts holds one more entry than there are frames, so frame + 1 is always a valid index
  // here.
  if (frame < 0 || frame >= frameCount()) return {};
  return std::span(tags).subspan(frameStarts[frame], frameStarts[frame + 1] - frameStarts[frame]);
}

// The exact pass comes first, so with "Intro" on frame 3 and "intro" on frame 9, looking up
// "intro" gives 9, not 3.
int TimelineDefinition::findLabel(const std::string& label) const {
  for (const auto& [name, frame] : labels) {
    if (name == label) return frame;
  }
  for (const auto& [name, frame] : labels) {
    if (equalsIgnoringCase(name, label)) return frame;
  }
  return -1;
}

std::optional<DisplayCommand> decodeDisplayCommand(uint16_t code, std::span<const uint8_t> body) {
  ByteReader in(body);
  DisplayCommand c;
  if (code == tag::RemoveObject || code == tag::RemoveObject2) {
    c.kind = DisplayCommand::Kind::Remove;
    // RemoveObject carries a character id before the depth; it is skipped.
    if (code == tag::RemoveObject && !in.skip(2)) return std::nullopt;
    if (!in.readU16(c.depth)) return std::nullopt;
    return c;
  }
  if (code == tag::PlaceObject) {
    c.hasCharacter = c.hasMatrix = true;
    if (!in.readU16(c.character) || !in.readU16(c.depth) || !readMatrix(in, c.matrix)) return std::nullopt;
    // Only read when bytes remain after the matrix; a failed read just leaves hasColorTransform
    // false.
    if (!in.atEnd()) c.hasColorTransform = readColorTransform(in, c.colorTransform, false);
    return c;
  }
  if (code != tag::PlaceObject2 && code != tag::PlaceObject3) return std::nullopt;

  uint8_t flags, flags2 = 0;
  if (!in.readU8(flags)) return std::nullopt;
  // For PlaceObject2, flags2 stays 0, so none of the PlaceObject3 extras are read.
  if (code == tag::PlaceObject3 && !in.readU8(flags2)) return std::nullopt;
  c.move = flags & 0x01;
  c.hasCharacter = flags & 0x02;
  c.hasMatrix = flags & 0x04;
  c.hasColorTransform = flags & 0x08;
  c.hasRatio = flags & 0x10;
  c.hasName = flags & 0x20;
  c.hasClipDepth = flags & 0x40;
  const bool hasFilters = flags2 & 0x01, hasBlend = flags2 & 0x02, hasCache = flags2 & 0x04,
             hasClassName = flags2 & 0x08, hasImage = flags2 & 0x10, hasVisible = flags2 & 0x20;
  if (!in.readU16(c.depth)) return std::nullopt;
  std::string className;
  // The class name is read only to move past it; it is not kept.
  if ((hasClassName || (hasImage && c.hasCharacter)) && !readString(in, className)) return std::nullopt;
  if (c.hasCharacter && !in.readU16(c.character)) return std::nullopt;
  if (c.hasMatrix && !readMatrix(in, c.matrix)) return std::nullopt;
  if (c.hasColorTransform && !readColorTransform(in, c.colorTransform, true)) return std::nullopt;
  if (c.hasRatio && !in.readU16(c.ratio)) return std::nullopt;
  if (c.hasName) {
    std::string name;
    if (!readString(in, name)) return std::nullopt;
    name.resize(std::min(name.size(), DisplayCommand::kMaxNameBytes));
    c.name = std::make_shared<const std::string>(std::move(name));
  }
  if (c.hasClipDepth && !in.readU16(c.clipDepth)) return std::nullopt;
  // What follows only decorates the object: a fault there keeps the place.
  if (hasFilters) {
    uint8_t count;
    if (in.readU8(count)) {
      // Set once the count is read, even if no filter decodes; filters past kMaxFilters are still
      // read but dropped.
      c.hasFilters = true;
      std::vector<Filter> filters;
      for (int i = 0; i < count; ++i) {
        Filter f;
        if (!readFilter(in, f)) break;
        if (filters.size() < DisplayCommand::kMaxFilters) filters.push_back(std::move(f));
      }
      c.filters = std::make_shared<const std::vector<Filter>>(std::move(filters));
    }
  }
  if (hasBlend && in.readU8(c.blendMode)) c.hasBlendMode = true;
  uint8_t cache;
  // The cache flag is read only to reach the visibility byte.
  if (hasCache) in.readU8(cache);
  uint8_t visible;
  if (hasVisible && in.readU8(visible)) {
    c.hasVisible = true;
    c.visible = visible != 0;
  }
  return c;
}

MovieDefinition::MovieDefinition(std::shared_ptr<const Movie> movie) : movie_(std::move(movie)) {
  // Only the top-level pass registers characters; sprite passes ignore define tags.
  readTimeline(movie_->tags(), root_, true);
  padTo(root_, std::max(1, movie_->frameCount()));
}

void MovieDefinition::padTo(TimelineDefinition& timeline, int frames) {
  // Declared frames beyond the last ShowFrame are empty; frames beyond the
  // declared count are never shown.
  while (timeline.frameCount() < frames) timeline.frameStarts.push_back(timeline.frameStarts.back());
  // frameStarts keeps frames + 1 entries: 5 ShowFrames against a declared 3 leave 4 entries.
  if (timeline.frameCount() > frames) timeline.frameStarts.resize(frames + 1);
}

void MovieDefinition::readTimeline(std::span<const TagRecord> tags, TimelineDefinition& into, bool topLevel) {
  // Closing a frame records where the next one's tags will start.
  auto closeFrame = [&] { into.frameStarts.push_back(static_cast<uint32_t>(into.tags.size())); };
  bool frameOpen = false;  // tags that act on the timeline since the last ShowFrame
  for (const TagRecord& t : tags) {
    if (t.code == tag::End) break;
    switch (t.code) {
      case tag::ShowFrame:
        closeFrame();
        frameOpen = false;
        break;
      case tag::PlaceObject:
      case tag::PlaceObject2:
      case tag::PlaceObject3:
      case tag::RemoveObject:
      case tag::RemoveObject2:
      case tag::DoAction:
        into.tags.push_back(t);
        frameOpen = true;
        break;
      case tag::FrameLabel: {
        ByteReader in(bodyOf(*movie_, t));
        std::string label;
        // The label names the frame still open, whose index equals the frames closed so far.
        if (readString(in, label)) into.labels.push_back({label, into.frameCount()});
        break;
      }
      default:
        if (topLevel) define(t);
        break;
    }
  }
  // Tags after the last ShowFrame make a frame of their own; a timeline
  // without any ShowFrame has one frame.
  if (frameOpen || into.frameCount() == 0) closeFrame();
}

std::optional<DisplayCommand> MovieDefinition::displayCommand(const TagRecord& t) const {
  return decodeDisplayCommand(t.code, bodyOf(*movie_, t));
}

std::vector<FrameAction> MovieDefinition::frameActions(const TimelineDefinition& timeline, int frame) const {
  std::vector<FrameAction> out;
  for (const TagRecord& t : timeline.frameTags(frame)) {
    if (t.code != tag::DoAction) continue;
    // The remaining allowance is the limit: with 60 actions already taken, the next block yields
    // at most 4.
    for (FrameAction& a : decodeFrameActions(bodyOf(*movie_, t), kMaxFrameActions - out.size())) {
      out.push_back(std::move(a));
    }
    if (out.size() >= kMaxFrameActions) break;
  }
  return out;
}

void MovieDefinition::define(const TagRecord& t) {
  ByteReader in(bodyOf(*movie_, t));
  uint16_t id;
  Character c;
  c.offset = t.offset;
  c.length = t.length;
  switch (t.code) {
    case tag::DefineShape: c.kind = Character::Kind::Shape, c.shapeVersion = 1; break;
    case tag::DefineShape2: c.kind = Character::Kind::Shape, c.shapeVersion = 2; break;
    case tag::DefineShape3: c.kind = Character::Kind::Shape, c.shapeVersion = 3; break;
    case tag::DefineShape4: c.kind = Character::Kind::Shape, c.shapeVersion = 4; break;
    case tag::DefineSprite: c.kind = Character::Kind::Sprite; break;
    // Other characters (bitmaps, text, buttons, morphs, video, sound) keep
    // their id so placing them is harmless; they are not drawn yet.
    case 6: case 7: case 10: case 11: case 14: case 20: case 21: case 33: case 34: case 35: case 36: case 37:
    case 46: case 48: case 60: case 62: case 75: case 84: case 90: case 91:
      break;
    default:
      return;
  }
  // A later definition with the same id is ignored.
  if (!in.readU16(id) || characters_.contains(id)) return;  // the first definition of an id holds
  if (c.kind == Character::Kind::Sprite) {
    uint16_t declaredFrames;
    if (!in.readU16(declaredFrames)) return;
    // The sprite's own tags, indexed like the movie's.
    std::vector<TagRecord> inner;
    // One tag count is shared by all sprites, so many small sprites cannot together index more
    // than one movie's worth.
    while (!in.atEnd() && spriteTags_ < Movie::kMaxTags) {
      uint16_t head;
      uint32_t length;
      if (!in.readU16(head)) break;
      // The low 6 bits hold a short length; 0x3F means a 32-bit length follows. The tag code is
      // the upper 10 bits.
      length = head & 0x3F;
      if (length == 0x3F && !in.readU32(length)) break;
      // Offsets are kept absolute in the movie's bytes: the define tag's body offset plus the
      // position within it.
      const size_t offset = t.offset + in.position();
      if (!in.skip(length)) break;
      inner.push_back({static_cast<uint16_t>(head >> 6), static_cast<uint32_t>(offset), length});
      ++spriteTags_;
      if ((head >> 6) == tag::End) break;
    }
    // The reference from sprites_.back() stays valid because a sprite pass never calls define, so
    // sprites_ does not grow during it.
    c.sprite = static_cast<int>(sprites_.size());
    sprites_.emplace_back();
    readTimeline(inner, sprites_.back(), false);
  }
  // Unsupported kinds are registered too, so their id is known and their first definition holds.
  characters_.emplace(id, c);
}

const Character* MovieDefinition::character(uint16_t id) const {
  auto it = characters_.find(id);
  return it == characters_.end() ? nullptr : &it->second;
}

const TimelineDefinition* MovieDefinition::sprite(const Character& c) const {
  // Guards both the kind and the index, so a Character not made here cannot index out of range.
  if (c.kind != Character::Kind::Sprite || c.sprite < 0 || c.sprite >= static_cast<int>(sprites_.size())) {
    return nullptr;
  }
  return &sprites_[c.sprite];
}

const Shape* MovieDefinition::shape(uint16_t id) const {
  if (auto it = shapes_.find(id); it != shapes_.end()) return it->second.get();
  const Character* c = character(id);
  if (!c || c->kind != Character::Kind::Shape) return nullptr;
  auto built = std::make_unique<Shape>();
  // A failed parse stores null, so a bad shape is parsed once and later calls return null straight
  // from the cache.
  if (!parseShape(movie_->data().subspan(c->offset, c->length), c->shapeVersion, *built)) built.reset();
  return shapes_.emplace(id, std::move(built)).first->second.get();
}

}  // namespace swf
