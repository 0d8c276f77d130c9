#pragma once

// Decoded bitmaps kept by character id within a memory bound: the least
// recently used go first when a new one does not fit. Images share their
// pixels, so one handed out stays valid whatever the cache lets go later.
// Bitmaps that failed to decode are remembered as null images, so they are
// not tried again each frame.

#include <QImage>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace swf {

class BitmapCache {
 public:
  explicit BitmapCache(size_t memory) : memory_(memory) {}

  // The kept image for `id` (null when it failed), or nothing when it is
  // not kept. Marks it as just used.
  std::optional<QImage> find(uint16_t id);
  // Keeps `image` for `id` (not kept yet), letting the least recently used
  // go until it fits, and hands it back. An image larger than the whole
  // bound is handed back, not kept.
  QImage keep(uint16_t id, QImage image);
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    QImage image;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };
  size_t memory_;
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
  std::unordered_map<uint16_t, Entry> entries_;
};

}  // namespace swf
