#include "swf/define/BitmapCache.h"

#include <algorithm>

namespace swf {

std::optional<QImage> BitmapCache::find(uint16_t id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  it->second.lastUse = ++uses_;
  return it->second.image;
}

const QImage& BitmapCache::keep(uint16_t id, QImage image) {
  if (const auto it = entries_.find(id); it != entries_.end()) {
    bytes_ -= it->second.bytes;
    entries_.erase(it);
  }
  const size_t bytes = static_cast<size_t>(std::max<qsizetype>(0, image.sizeInBytes()));
  if (bytes > memory_) {
    passedThrough_ = std::move(image);
    return passedThrough_;
  }
  while (bytes_ + bytes > memory_ && !entries_.empty()) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      // Failed bitmaps cost nothing and are never let go: trying again
      // would fail again.
      if (it->second.bytes > 0 && (oldest->second.bytes == 0 || it->second.lastUse < oldest->second.lastUse)) {
        oldest = it;
      }
    }
    if (oldest->second.bytes == 0) break;
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  Entry& e = entries_[id];
  e = {std::move(image), bytes, ++uses_};
  return e.image;
}

}  // namespace swf
