/*
 * Keeps stage copies in slots, where slot i holds frame i times interval_. store and takeFrom fill
 * only free slots, after makeRoom has thinned as needed to stay within kMaxSnapshotBytes; bytes_
 * is the running total of the estimates.
 */
#include "swf/play/SeekSnapshots.h"

#include <algorithm>
#include <utility>

#include "swf/Limits.h"

namespace swf {

SeekSnapshots::SeekSnapshots(int frameCount) {
  const int frames = std::max(1, frameCount);
  // interval_ is frames over kMaxSnapshots rounded up, at least kMinSnapshotInterval; with an
  // interval of 4 and 10 frames there are 10/4+1 = 3 slots, for frames 0, 4 and 8.
  interval_ = std::max(limits::kMinSnapshotInterval, (frames + limits::kMaxSnapshots - 1) / limits::kMaxSnapshots);
  slots_.resize(frames / interval_ + 1);
}

size_t SeekSnapshots::bytesOf(const std::vector<DisplayObject>& list) {
  // Counts capacity, not size, and only the DisplayObject records themselves, as an estimate.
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

bool SeekSnapshots::thin() {
  if (slots_.size() <= 2) return false;
  // Even slots stay: slot 2k, frame 2k times interval, becomes slot k at the doubled interval, the
  // same frame, so 5 slots become 3. With 2 or fewer slots it gives up, so makeRoom can fail.
  std::vector<Snapshot> kept((slots_.size() + 1) / 2);
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    if (slot % 2 == 0) {
      kept[slot / 2] = std::move(slots_[slot]);
    } else {
      bytes_ -= slots_[slot].bytes;
    }
  }
  slots_ = std::move(kept);
  interval_ *= 2;
  return true;
}

bool SeekSnapshots::makeRoom(size_t bytes) {
  while (bytes_ + bytes > limits::kMaxSnapshotBytes) {
    if (!thin()) return false;
  }
  return true;
}

SeekSnapshots::Snapshot* SeekSnapshots::freeSlot(int frame) {
  if (frame < 0 || frame % interval_ != 0 || frame / interval_ >= static_cast<int>(slots_.size())) return nullptr;
  Snapshot& s = slots_[frame / interval_];
  return s.stored ? nullptr : &s;
}

void SeekSnapshots::store(int frame, const std::vector<DisplayObject>& list, size_t objects, int64_t step) {
  if (!freeSlot(frame)) return;
  const size_t bytes = bytesOf(list);
  if (!makeRoom(bytes)) return;
  Snapshot* s = freeSlot(frame);  // thinning may have left the frame off the interval
  if (!s) return;
  *s = Snapshot{true, list, objects, bytes, step};
  bytes_ += bytes;
}

bool SeekSnapshots::takeFrom(SeekSnapshots& other) {
  // Those this store has already, does not take at its interval, or has no
  // room for, are dropped at once.
  bool room = true;
  for (size_t slot = 0; slot < other.slots_.size(); ++slot) {
    Snapshot& theirs = other.slots_[slot];
    if (!theirs.stored) continue;
    const int frame = static_cast<int>(slot) * other.interval_;
    // The slot is emptied and its bytes taken off before anything is decided, so `other` loses
    // every snapshot whether or not it is kept here.
    other.bytes_ -= theirs.bytes;
    Snapshot taken = std::exchange(theirs, Snapshot{});
    if (!freeSlot(frame)) continue;
    if (!makeRoom(taken.bytes)) {
      room = false;
      continue;
    }
    Snapshot* ours = freeSlot(frame);  // thinned past it, or still free
    if (!ours) continue;
    bytes_ += taken.bytes;
    *ours = std::move(taken);
  }
  return room;
}

bool SeekSnapshots::complete() const {
  return std::all_of(slots_.begin(), slots_.end(), [](const Snapshot& s) { return s.stored; });
}

}  // namespace swf
