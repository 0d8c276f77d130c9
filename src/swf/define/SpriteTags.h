#pragma once

// DefineSprite: a sprite's id, declared frame count and its own tags,
// indexed like the movie's top-level tags.

#include <cstdint>
#include <vector>

#include "swf/read/Movie.h"

namespace swf {

struct SpriteTags {
  uint16_t id = 0;
  uint16_t declaredFrames = 0;
  std::vector<TagRecord> tags;  // offsets into Movie::data(), up to and with End
};

// Reads the DefineSprite tag `t` of `movie`, indexing at most `allowance`
// tags (the rest of a larger sprite counts as not there). False when even
// the id and frame count are missing.
bool readSpriteTags(const Movie& movie, const TagRecord& t, size_t allowance, SpriteTags& out);

}  // namespace swf
