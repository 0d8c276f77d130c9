/*
 * Indexes the nested tags of a DefineSprite body as records whose offsets point into the whole
 * movie's bytes, so they can be read later like top-level tags.
 */
#include "swf/define/SpriteTags.h"

#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"
#include "swf/read/TagCodes.h"

namespace swf {

bool readSpriteTags(const Movie& movie, const TagRecord& t, size_t allowance, SpriteTags& out) {
  ByteReader in(movie.data().subspan(t.offset, t.length));
  if (!in.readU16(out.id) || !in.readU16(out.declaredFrames)) return false;
  out.tags.clear();
  while (!in.atEnd() && out.tags.size() < allowance) {
    uint16_t code;
    uint32_t length;
    if (!readTagHeader(in, code, length)) break;
    // Reader positions count from the sprite body, so adding t.offset makes the record's offset
    // absolute in Movie::data().
    const size_t offset = t.offset + in.position();
    if (!in.skip(length)) break;
    out.tags.push_back({code, static_cast<uint32_t>(offset), length});
    if (code == tag::End) break;
  }
  return true;
}

}  // namespace swf
