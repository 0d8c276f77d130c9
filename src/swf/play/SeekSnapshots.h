#pragma once

// Copies of the stage kept at every n-th frame of the main timeline, so that
// a seek restores the nearest one at or before its frame and plays on from
// there instead of from frame 0. Their number and their memory are capped:
// when the next one does not fit, every other one goes and n doubles, so
// that those kept still cover the whole movie evenly.

#include <cstdint>
#include <vector>

#include "swf/play/DisplayObject.h"

namespace swf {

class SeekSnapshots {
 public:
  struct Snapshot {
    bool stored = false;
    std::vector<DisplayObject> list;  // the main timeline's children
    size_t objects = 0;
    size_t bytes = 0;
    int64_t step = 0;  // the step counter when taken: its objects were placed at or before it
  };

  // Slots for a movie of `frameCount` frames.
  explicit SeekSnapshots(int frameCount);

  // Frames between snapshots.
  int interval() const { return interval_; }
  // The nearest stored snapshot at or before frame n and its frame; null
  // if there is none (frame 0 has one unless memory ran short).
  const Snapshot* nearest(int n, int& frame) const;
  // Keeps a copy of `list` for `frame` if that frame takes one, its slot is
  // free and there is room.
  void store(int frame, const std::vector<DisplayObject>& list, size_t objects, int64_t step);
  // Moves the snapshots of `other` (a store for the same movie) over into
  // free slots. Returns false when some did not fit even so.
  bool takeFrom(SeekSnapshots& other);
  bool complete() const;
  size_t bytes() const { return bytes_; }

  // The memory a list of objects takes, children included.
  static size_t bytesOf(const std::vector<DisplayObject>& list);

 private:
  // Makes room for `bytes` more by thinning; false when even that is not
  // enough.
  bool makeRoom(size_t bytes);
  // Lets every other snapshot go and doubles the interval.
  bool thin();
  // The empty slot that keeps `frame`'s snapshot; null when the frame takes
  // none or has one already.
  Snapshot* freeSlot(int frame);

  int interval_ = 1;
  std::vector<Snapshot> slots_;
  size_t bytes_ = 0;
};

}  // namespace swf
