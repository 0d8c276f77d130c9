#include "swf/play/SeekSnapshots.h"

#include <algorithm>

#include "swf/Limits.h"

namespace swf {

SeekSnapshots::SeekSnapshots(int frameCount) {
  const int frames = std::max(1, frameCount);
  interval_ = std::max(limits::kMinSnapshotInterval, (frames + limits::kMaxSnapshots - 1) / limits::kMaxSnapshots);
  slots_.resize(frames / interval_ + 1);
}

size_t SeekSnapshots::bytesOf(const std::vector<DisplayObject>& list) {
  size_t bytes = list.capacity() * sizeof(DisplayObject);
  for (const DisplayObject& o : list) bytes += bytesOf(o.children);
  return bytes;
}

const SeekSnapshots::Snapshot* SeekSnapshots::nearest(int n, int& frame) const {
  int slot = std::clamp(n / interval_, 0, static_cast<int>(slots_.size()) - 1);
  while (slot > 0 && !slots_[slot].stored) --slot;
  frame = slot * interval_;
  return slots_[slot].stored ? &slots_[slot] : nullptr;
}

void SeekSnapshots::store(int frame, const std::vector<DisplayObject>& list, size_t objects, int64_t step) {
  if (frame < 0 || frame % interval_ != 0 || frame / interval_ >= static_cast<int>(slots_.size())) return;
  Snapshot& s = slots_[frame / interval_];
  if (s.stored) return;
  const size_t bytes = bytesOf(list);
  if (bytes_ + bytes > limits::kMaxSnapshotBytes) return;
  s.list = list;
  s.stored = true;
  s.objects = objects;
  s.bytes = bytes;
  s.step = step;
  bytes_ += bytes;
}

bool SeekSnapshots::takeFrom(SeekSnapshots& other) {
  // Those this store has already, or has no room for, are dropped at once.
  bool room = true;
  const size_t n = std::min(slots_.size(), other.slots_.size());
  for (size_t slot = 0; slot < n; ++slot) {
    Snapshot& theirs = other.slots_[slot];
    if (!theirs.stored) continue;
    Snapshot& ours = slots_[slot];
    other.bytes_ -= theirs.bytes;
    if (!ours.stored && bytes_ + theirs.bytes <= limits::kMaxSnapshotBytes) {
      bytes_ += theirs.bytes;
      ours = std::move(theirs);
    } else if (!ours.stored) {
      room = false;
    }
    theirs = Snapshot{};
  }
  return room;
}

bool SeekSnapshots::complete() const {
  return std::all_of(slots_.begin(), slots_.end(), [](const Snapshot& s) { return s.stored; });
}

}  // namespace swf
