/*
 * Decodes the PlaceObject and RemoveObject bodies into `DisplayCommand` values. A remove yields
 * only a depth. A place reads the fields its flag bits announce, in stored order. Faults in
 * mandatory fields reject the whole command, while faults in trailing decorative fields only drop
 * those fields. `readFilter` is shared with button parsing and consumes the exact length of each
 * filter, so that following fields stay aligned.
 */
#include "swf/define/DisplayTags.h"

#include <algorithm>

#include "swf/read/ByteReader.h"
#include "swf/read/TagCodes.h"

namespace swf {

// The parameter size of each filter type; gradient filters depend on their
// colour count, convolution on its matrix size.
bool readFilter(ByteReader& in, Filter& f) {
  if (!in.readU8(f.type)) return false;
  size_t size = 0;
  // The length of each filter is measured from just after its type byte.
  const size_t start = in.position();
  switch (f.type) {
    case Filter::DropShadow: size = 23; break;
    case Filter::Blur: size = 9; break;
    case Filter::Glow: size = 15; break;
    case Filter::Bevel: size = 27; break;
    case Filter::GradientGlow:
    case Filter::GradientBevel: {
      uint8_t colors;
      if (!in.readU8(colors)) return false;
      // For example, two colours give 1 + 10 + 19 = 30 bytes, and the count byte is included.
      size = 1 + colors * 5u + 19;
      break;
    }
    case Filter::Convolution: {
      uint8_t w, h;
      if (!in.readU8(w) || !in.readU8(h)) return false;
      // For example, a 3×3 matrix gives 2 + 8 + 36 + 5 = 51 bytes, and the dimension bytes are
      // included.
      size = 2 + 8 + 4u * w * h + 5;
      break;
    }
    case Filter::ColorMatrix: size = 80; break;
    default: return false;
  }
  // Rewinds so that the parameters include the bytes already read to learn the length.
  in.seek(start);
  std::span<const uint8_t> bytes;
  if (!in.readBytes(size, bytes)) return false;
  // Oversized parameters are still consumed and reported as read. Only their bytes are left out.
  if (size <= limits::kMaxFilterBytes) f.parameters.assign(bytes.begin(), bytes.end());
  return true;
}

bool isDisplayTag(uint16_t code) {
  return code == tag::PlaceObject || code == tag::PlaceObject2 || code == tag::PlaceObject3 ||
         code == tag::RemoveObject || code == tag::RemoveObject2;
}

bool isRemoveTag(uint16_t code) { return code == tag::RemoveObject || code == tag::RemoveObject2; }

std::optional<uint16_t> removedDepth(uint16_t code, std::span<const uint8_t> body) {
  ByteReader in(body);
  uint16_t depth;
  // `RemoveObject` has a character id before the depth, while `RemoveObject2` has only the depth.
  if (code == tag::RemoveObject && !in.skip(2)) return std::nullopt;  // the character id
  if (!isRemoveTag(code) || !in.readU16(depth)) return std::nullopt;
  return depth;
}

std::optional<DisplayCommand> decodeDisplayCommand(uint16_t code, std::span<const uint8_t> body) {
  ByteReader in(body);
  DisplayCommand c;
  if (isRemoveTag(code)) {
    const std::optional<uint16_t> depth = removedDepth(code, body);
    if (!depth) return std::nullopt;
    c.kind = DisplayCommand::Kind::Remove;
    c.depth = *depth;
    return c;
  }
  if (code == tag::PlaceObject) {
    c.hasCharacter = c.hasMatrix = true;
    if (!in.readU16(c.character) || !in.readU16(c.depth) || !readMatrix(in, c.matrix)) return std::nullopt;
    // The colour transform of `PlaceObject` is optional, has no alpha, and is present only when
    // bytes remain. A failed read just leaves it unset.
    if (!in.atEnd()) c.hasColorTransform = readColorTransform(in, c.colorTransform, false);
    return c;
  }
  if (code != tag::PlaceObject2 && code != tag::PlaceObject3) return std::nullopt;

  uint8_t flags, flags2 = 0;
  if (!in.readU8(flags)) return std::nullopt;
  if (code == tag::PlaceObject3 && !in.readU8(flags2)) return std::nullopt;
  // The bits of the first flags byte, from bit 0 up.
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
  // The class name is read and discarded, but it must be consumed to reach the fields after it.
  if ((hasClassName || (hasImage && c.hasCharacter)) && !readString(in, className)) return std::nullopt;
  if (c.hasCharacter && !in.readU16(c.character)) return std::nullopt;
  if (c.hasMatrix && !readMatrix(in, c.matrix)) return std::nullopt;
  if (c.hasColorTransform && !readColorTransform(in, c.colorTransform, true)) return std::nullopt;
  if (c.hasRatio && !in.readU16(c.ratio)) return std::nullopt;
  if (c.hasName) {
    std::string name;
    if (!readString(in, name)) return std::nullopt;
    // Long names are cut to `limits::kMaxNameBytes`.
    name.resize(std::min(name.size(), limits::kMaxNameBytes));
    c.name = std::make_shared<const std::string>(std::move(name));
  }
  if (c.hasClipDepth && !in.readU16(c.clipDepth)) return std::nullopt;
  // What follows only decorates the object: a fault there keeps the place.
  if (hasFilters) {
    uint8_t count;
    // If the count byte cannot be read, `hasFilters` stays false and the object keeps its earlier
    // filters.
    if (in.readU8(count)) {
      c.hasFilters = true;
      std::vector<Filter> filters;
      for (int i = 0; i < count; ++i) {
        Filter f;
        // An unknown filter type ends the list, and the filters read before it are kept.
        if (!readFilter(in, f)) break;
        // Filters past `limits::kMaxFilters` are still read so that the stream stays aligned, but
        // they are not kept.
        if (filters.size() < limits::kMaxFilters) filters.push_back(std::move(f));
      }
      c.filters = std::make_shared<const std::vector<Filter>>(std::move(filters));
    }
  }
  if (hasBlend && in.readU8(c.blendMode)) c.hasBlendMode = true;
  uint8_t cache;
  // The cache flag is read and not used.
  if (hasCache) in.readU8(cache);
  uint8_t visible;
  if (hasVisible && in.readU8(visible)) {
    c.hasVisible = true;
    c.visible = visible != 0;
  }
  return c;
}

}  // namespace swf
