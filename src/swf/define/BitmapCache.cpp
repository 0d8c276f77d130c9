/*
 * Keeps decoded bitmaps by id under a byte bound, evicting by a use counter. `find` and `keep`
 * stamp an entry with the next count, and `keep` drops the non-empty entries with the lowest
 * stamps until the new image fits.
 */
#include "swf/define/BitmapCache.h"

#include <algorithm>

namespace swf {

std::optional<QImage> BitmapCache::find(uint16_t id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  it->second.lastUse = ++uses_;
  return it->second.image;
}

QImage BitmapCache::keep(uint16_t id, QImage image) {
  const size_t bytes = static_cast<size_t>(std::max<qsizetype>(0, image.sizeInBytes()));
  // An image larger than the whole bound could only fit by emptying the cache, so it is returned
  // without being stored.
  if (bytes > memory_) return image;
  while (bytes_ + bytes > memory_ && !entries_.empty()) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      // Failed bitmaps cost nothing and are never let go: trying again
      // would fail again.
      if (it->second.bytes > 0 && (oldest->second.bytes == 0 || it->second.lastUse < oldest->second.lastUse)) {
        oldest = it;
      }
    }
    // Only zero-byte entries for failed bitmaps remain, so nothing more can be freed.
    if (oldest->second.bytes == 0) break;
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  entries_[id] = {image, bytes, ++uses_};
  return image;
}

}  // namespace swf
