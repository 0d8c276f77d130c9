/*
 * Builds the movie's character dictionary and timelines once, in the constructor, then parses
 * characters lazily when they are asked for and caches them. readTimeline walks the top-level tags
 * and passes definition tags to define, which indexes characters and reads each sprite's own
 * timeline. Built shapes, static and edit text layouts, and morph shapes at each ratio share one
 * byte budget; when a new shape would overflow it, makeRoomForShape drops them all and bumps
 * shapeGeneration_. Each morph shape's ratios are also capped at a share of that budget, oldest
 * first. Fonts, buttons and edit texts are kept for good, and bitmaps go through BitmapCache.
 */
#include "swf/define/MovieDefinition.h"

#include <algorithm>

#include "swf/Limits.h"
#include "swf/define/BitmapTags.h"
#include "swf/define/ShapeTags.h"
#include "swf/define/TextLayout.h"
#include "swf/define/TextTags.h"
#include "swf/define/SpriteTags.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"
#include "swf/read/TagCodes.h"

namespace swf {
namespace {

// The share of the shape memory one morph shape's ratios may take.
constexpr size_t kMorphRatioShare = 8;

// What a built shape holds, roughly: its path elements (with the room paths
// grown element by element keep spare) and styles.
size_t bytesOf(const Shape& s) {
  // Path storage is counted at one and a half times the element count, so 1000 elements are
  // charged as 1500.
  size_t bytes = sizeof(Shape) + s.elementCount * sizeof(QPainterPath::Element) * 3 / 2;
  for (const ShapeLayer& layer : s.layers) {
    bytes += sizeof(ShapeLayer) + layer.fills.size() * (sizeof(FillStyle) + sizeof(QPainterPath)) +
             layer.lines.size() * (sizeof(LineStyle) + sizeof(QPainterPath));
  }
  return bytes;
}

}  // namespace

MovieDefinition::MovieDefinition(std::shared_ptr<const Movie> movie, size_t shapeMemory, size_t bitmapMemory)
    : movie_(std::move(movie)), shapeMemory_(shapeMemory), bitmaps_(bitmapMemory) {
  // Only the top-level walk calls define, so definitions met inside a sprite's tags are not
  // indexed.
  readTimeline(movie_->tags(), root_, true);
  // A header frame count of 0 or less still gives the main timeline one frame.
  root_.setFrameCount(std::max(1, movie_->frameCount()));
}

void MovieDefinition::readTimeline(std::span<const TagRecord> tags, TimelineDefinition& into, bool topLevel) {
  bool frameOpen = false;  // tags that act on the timeline since the last ShowFrame
  for (const TagRecord& t : tags) {
    // Tags after End are ignored.
    if (t.code == tag::End) break;
    if (t.code == tag::ShowFrame) {
      into.endFrame();
      frameOpen = false;
    } else if (isDisplayTag(t.code) || t.code == tag::DoAction) {
      into.addTag(t);
      frameOpen = true;
    } else if (t.code == tag::FrameLabel) {
      ByteReader in(body(t));
      std::string label;
      // labels_ grows by what addLabel actually added, measured through labelCount before and
      // after, so a label the timeline does not keep is not counted against limits::kMaxLabels.
      if (labels_ < limits::kMaxLabels && readString(in, label)) {
        const size_t before = into.labelCount();
        into.addLabel(label);
        labels_ += into.labelCount() - before;
      }
    } else if (topLevel) {
      define(t);
    }
  }
  // Tags after the last ShowFrame make a frame of their own; a timeline
  // without any ShowFrame has one frame.
  if (frameOpen || into.frameCount() == 0) into.endFrame();
}

void MovieDefinition::define(const TagRecord& t) {
  if (t.code == tag::JPEGTables) {
    // Only the first JPEGTables is used; later ones are ignored.
    if (!jpegTables_) jpegTables_ = t;
    return;
  }
  // These tags name their target character in their first two bytes; try_emplace keeps the first
  // tag per target and kind.
  if (t.code == tag::DefineFontInfo || t.code == tag::DefineFontInfo2 || t.code == tag::DefineFontName ||
      t.code == tag::DefineButtonCxform) {
    uint16_t target;
    if (!ByteReader(body(t)).readU16(target)) return;
    (t.code == tag::DefineFontName       ? fontNames_
     : t.code == tag::DefineButtonCxform ? buttonCxforms_
                                         : fontInfo_)
        .try_emplace(target, t);
    return;
  }
  const std::optional<CharacterTag> kind = characterTag(t.code);
  if (!kind) return;
  ByteReader in(body(t));
  uint16_t id;
  // A body too short to hold an id is skipped.
  if (!in.readU16(id) || characters_.find(id)) return;  // the first definition of an id holds
  Character c{kind->kind, kind->version, t, -1};
  if (c.kind == Character::Kind::Sprite) {
    SpriteTags sprite;
    // The sprite may index only what is left of limits::kMaxTags after earlier sprites; if reading
    // fails, the sprite is not defined at all.
    if (!readSpriteTags(*movie_, t, limits::kMaxTags - spriteTags_, sprite)) return;
    spriteTags_ += sprite.tags.size();
    c.timeline = static_cast<int>(sprites_.size());
    sprites_.emplace_back();
    // With topLevel false, this walk never calls define, so sprites_ does not grow and the
    // reference from back() stays valid.
    readTimeline(sprite.tags, sprites_.back(), false);
  }
  // fontIds_ records only fonts that were actually added, in definition order, which sets the
  // search order of fontNamed.
  if (characters_.add(id, c) && c.kind == Character::Kind::Font) fontIds_.push_back(id);
}

const TimelineDefinition* MovieDefinition::sprite(const Character& c) const {
  if (c.kind != Character::Kind::Sprite || c.timeline < 0 || c.timeline >= static_cast<int>(sprites_.size())) {
    return nullptr;
  }
  return &sprites_[c.timeline];
}

std::optional<DisplayCommand> MovieDefinition::displayCommand(const TagRecord& t) const {
  return decodeDisplayCommand(t.code, body(t));
}

std::vector<FrameAction> MovieDefinition::frameActions(const TimelineDefinition& timeline, int frame,
                                                       size_t* bytesRead) const {
  std::vector<FrameAction> out;
  for (const TagRecord& t : timeline.frameTags(frame)) {
    if (t.code != tag::DoAction) continue;
    // The count is added to what the caller passed in; it is not reset here.
    if (bytesRead) *bytesRead += t.length;
    // Each decode is given only the room left under limits::kMaxFrameActions.
    for (FrameAction& a : decodeFrameActions(body(t), limits::kMaxFrameActions - out.size())) {
      out.push_back(std::move(a));
    }
    if (out.size() >= limits::kMaxFrameActions) break;
  }
  return out;
}

const Shape* MovieDefinition::shape(uint16_t id, uint16_t ratio) const {
  // A plain id finds shapes and texts; morph shapes are never stored under a plain id because
  // their keys carry the ratio.
  if (auto it = shapes_.find(id); it != shapes_.end()) return it->second.get();
  const Character* c = character(id);
  if (!c) return nullptr;
  if (c->kind == Character::Kind::MorphShape) {
    // The ratio plus one sits above the 16-bit id, so ratio 0 never collides with the plain id.
    // For example, id 5 at ratio 0 gives 5 | 1 << 16 = 65541.
    const uint64_t key = uint64_t{id} | (uint64_t{ratio} + 1) << 16;
    if (auto it = shapes_.find(key); it != shapes_.end()) return it->second.get();
    const MorphShape* m = morph(id, *c);
    // An unreadable morph is cached as null under this ratio's key, so it is not parsed again
    // until the next full eviction.
    if (!m) return keepShape(key, nullptr);
    return keepMorphRatio(id, key, std::make_unique<Shape>(morphAt(*m, ratio)));
  }
  if (c->kind == Character::Kind::Text) {
    StaticText text;
    if (!parseStaticText(body(c->tag), c->version, text)) return keepShape(id, nullptr);
    // Fonts are kept for good, so the font pointers used while laying text out survive an eviction
    // that keepShape may cause.
    auto built = std::make_unique<Shape>(buildStaticText(text, [this](uint16_t font) { return this->font(font); }));
    return keepShape(id, std::move(built));
  }
  if (c->kind == Character::Kind::EditText) {
    const EditText* field = editText(id);
    if (!field) return keepShape(id, nullptr);
    auto built = std::make_unique<Shape>(layOutEditText(*field, field->initialText, fontSource()));
    return keepShape(id, std::move(built));
  }
  // Other kinds return null without being cached.
  if (c->kind != Character::Kind::Shape) return nullptr;
  auto built = std::make_unique<Shape>();
  // A shape that fails to parse is cached as null under its id, so it is not parsed again.
  if (!parseShape(body(c->tag), c->version, *built)) return keepShape(id, nullptr);
  return keepShape(id, std::move(built));
}

const Font* MovieDefinition::font(uint16_t id) const {
  return readOnce(fonts_, id, Character::Kind::Font, [&](const Character& c, Font& font) {
    if (!parseFont(body(c.tag), c.version, font)) return false;
    if (auto info = fontInfo_.find(id); info != fontInfo_.end()) {
      // DefineFontInfo2 is applied as version 2 and DefineFontInfo as version 1.
      applyFontInfo(body(info->second), info->second.code == tag::DefineFontInfo2 ? 2 : 1, font);
    }
    if (auto name = fontNames_.find(id); name != fontNames_.end()) {
      const QString given = fontNameOf(body(name->second));
      // An empty DefineFontName leaves the font's own name in place.
      if (!given.isEmpty()) font.name = given;
    }
    return true;
  });
}

const Font* MovieDefinition::fontNamed(const QString& name) const {
  for (const uint16_t id : fontIds_) {
    const Font* f = font(id);
    // Fonts with no glyphs are skipped, so a name match falls through to a later font that has
    // outlines.
    if (f && !f->glyphs.empty() && f->name.compare(name, Qt::CaseInsensitive) == 0) return f;
  }
  return nullptr;
}

const EditText* MovieDefinition::editText(uint16_t id) const {
  return readOnce(editTexts_, id, Character::Kind::EditText,
                  [&](const Character& c, EditText& field) { return parseEditText(body(c.tag), field); });
}

FontSource MovieDefinition::fontSource() const {
  return {[this](uint16_t font) { return this->font(font); }, [this](const QString& name) { return fontNamed(name); }};
}

const Button* MovieDefinition::button(uint16_t id) const {
  return readOnce(buttons_, id, Character::Kind::Button, [&](const Character& c, Button& button) {
    if (!parseButton(body(c.tag), c.version, button)) return false;
    if (auto cx = buttonCxforms_.find(id); cx != buttonCxforms_.end()) applyButtonCxform(body(cx->second), button);
    return true;
  });
}

const MorphShape* MovieDefinition::morph(uint16_t id, const Character& c) const {
  if (auto it = morphs_.find(id); it != morphs_.end()) return it->second.get();
  auto parsed = std::make_unique<MorphShape>();
  size_t bytes = 0;
  if (parseMorphShape(body(c.tag), c.version, *parsed)) {
    // Styles are counted twice, for the start and end lists.
    bytes = sizeof(MorphShape) + (parsed->startEdges.size() + parsed->endEdges.size()) * sizeof(Edge) +
            (parsed->startFills.size() * 2) * sizeof(FillStyle) + (parsed->startLines.size() * 2) * sizeof(LineStyle);
  } else {
    // A failed parse is cached as null, and its bytes are counted as 0.
    parsed.reset();
  }
  // Any eviction happens before the emplace, so the morph just parsed is not lost.
  makeRoomForShape(bytes);  // counted with the shapes, and let go with them
  return morphs_.emplace(id, std::move(parsed)).first->second.get();
}

void MovieDefinition::makeRoomForShape(size_t bytes) const {
  // A movie of more shapes than fit lets the ones built so far go and
  // builds them again as they are drawn.
  if (shapeBytes_ + bytes > shapeMemory_ && !(shapes_.empty() && morphs_.empty())) {
    shapes_.clear();
    morphs_.clear();
    morphRatios_.clear();
    shapeBytes_ = 0;
    // Tells callers who key things by shape address that those addresses are stale.
    ++shapeGeneration_;
  }
  shapeBytes_ += bytes;
}

const Shape* MovieDefinition::keepShape(uint64_t key, std::unique_ptr<Shape> built) const {
  // A null entry counts as 0 bytes.
  makeRoomForShape(built ? bytesOf(*built) : 0);
  // emplace leaves an existing key as it is; callers look the key up before building.
  return shapes_.emplace(key, std::move(built)).first->second.get();
}

const Shape* MovieDefinition::keepMorphRatio(uint16_t id, uint64_t key, std::unique_ptr<Shape> built) const {
  // The caches that keep a shape's parts by address tell the ratios apart
  // by serial: a ratio let go may leave its addresses to the next one.
  built->serial = newShapeSerial();
  const size_t bytes = bytesOf(*built);
  // For example, a shape memory of 800000 gives each morph 100000 bytes for its ratios.
  const size_t share = shapeMemory_ / kMorphRatioShare;
  KeptRatios& kept = morphRatios_[id];
  // The oldest ratios go until the new one fits; a single ratio larger than the share is still
  // kept once the queue is empty.
  while (!kept.keys.empty() && kept.bytes + bytes > share) {
    const auto [oldest, oldBytes] = kept.keys.front();
    kept.keys.pop_front();
    kept.bytes -= oldBytes;
    shapes_.erase(oldest);
    shapeBytes_ -= oldBytes;
  }
  const uint64_t generation = shapeGeneration_;
  const Shape* shape = keepShape(key, std::move(built));
  // Unless keeping it let every shape go, and the ratios kept with them.
  KeptRatios& now = generation == shapeGeneration_ ? kept : morphRatios_[id];
  now.keys.emplace_back(key, bytes);
  now.bytes += bytes;
  return shape;
}

QImage MovieDefinition::bitmap(uint16_t id) const {
  if (std::optional<QImage> kept = bitmaps_.find(id)) return *kept;
  const Character* c = character(id);
  if (!c || c->kind != Character::Kind::Bitmap) return {};
  // Without a JPEGTables tag, decoders get an empty span.
  const std::span<const uint8_t> tables = jpegTables_ ? body(*jpegTables_) : std::span<const uint8_t>();
  return bitmaps_.keep(id, decodeBitmap(c->tag.code, body(c->tag), tables));
}

size_t MovieDefinition::bitmapPixelsToDecode(uint16_t id) const {
  // A bitmap already decoded and kept costs nothing to draw.
  if (bitmaps_.find(id)) return 0;
  if (auto it = declaredPixels_.find(id); it != declaredPixels_.end()) return it->second;
  const Character* c = character(id);
  size_t pixels = 0;
  if (c && c->kind == Character::Kind::Bitmap) {
    const std::span<const uint8_t> tables = jpegTables_ ? body(*jpegTables_) : std::span<const uint8_t>();
    const QSize size = bitmapDeclaredSize(c->tag.code, body(c->tag), tables);
    // Sizes outside the bitmap limits count as 0 pixels, the same as a non-bitmap.
    if (bitmapFitsLimits(size.width(), size.height())) pixels = static_cast<size_t>(size.width()) * size.height();
  }
  // The declared size is remembered, zero included, so each header is read at most once.
  return declaredPixels_.emplace(id, pixels).first->second;
}

}  // namespace swf
