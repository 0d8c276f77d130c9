// Loads arbitrary bytes as a movie and walks what came out.
#include <cstddef>
#include <cstdint>

#include "swf/Movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto movie = swf::Movie::load({data, size});
  if (!movie) return 0;
  size_t sum = 0;
  for (const swf::TagRecord& tag : movie->tags()) {
    // Every indexed tag body must lie inside the movie's data.
    if (size_t{tag.offset} + tag.length > movie->data().size()) __builtin_trap();
    if (tag.length > 0) sum += movie->data()[tag.offset];
  }
  return static_cast<int>(sum & 0);
}
