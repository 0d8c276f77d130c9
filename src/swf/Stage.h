#pragma once

// The display list of a playing movie: what stands on the stage at the main
// timeline's current frame, with every sprite running its own timeline.
//
// The stage at frame n is what playing the main timeline from frame 0 to n
// shows: each step applies the frame's place and remove commands, and every
// sprite already on the stage advances one frame of its own and runs its own
// timeline actions. That makes frame n's picture a function of n alone, so a
// seek restores the nearest stored snapshot and plays on from there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/MovieDefinition.h"

namespace swf {

struct DisplayObject {
  uint16_t depth = 0;
  uint16_t character = 0;
  QTransform matrix;
  ColorTransform colorTransform;
  uint16_t ratio = 0;
  uint16_t clipDepth = 0;  // non-zero: a mask for the depths above it up to this one
  uint8_t blendMode = 0;
  bool visible = true;
  ObjectName name;
  FilterList filters;
  int placedAtStep = 0;  // new objects do not advance in the step that placed them

  // Sprites only: their timeline, frame, whether it runs, and their children.
  const TimelineDefinition* timeline = nullptr;
  int frame = 0;
  bool playing = true;
  std::vector<DisplayObject> children;  // by depth
};

class Stage {
 public:
  // More objects than this at once is no real movie: further places are
  // ignored, so exponential sprite nesting cannot exhaust the memory.
  static constexpr size_t kMaxObjects = 50'000;

  explicit Stage(std::shared_ptr<const MovieDefinition> movie);

  const MovieDefinition& movie() const { return *movie_; }
  int frame() const { return frame_; }
  int frameCount() const { return movie_->root().frameCount(); }
  const std::vector<DisplayObject>& displayList() const { return root_; }
  size_t objectCount() const { return objects_; }

  // Shows frame n (clamped) as playing from frame 0 shows it. Returns true
  // when the picture may have changed.
  bool seek(int n);
  // The main timeline's actions on the frame shown; run by the playback.
  std::vector<FrameAction> frameActions() const;

 private:
  struct Snapshot {
    bool stored = false;
    std::vector<DisplayObject> root;
    size_t objects = 0;
  };

  void resetToStart();
  void stepForward();
  void storeSnapshot();
  void apply(std::vector<DisplayObject>& list, const TimelineDefinition& timeline, int frame, int nesting);
  void place(std::vector<DisplayObject>& list, const DisplayCommand& c, int nesting);
  void startSprite(DisplayObject& object, int nesting);
  void advance(DisplayObject& sprite, int nesting);
  void tickChildren(std::vector<DisplayObject>& list, int nesting);
  void gotoSpriteFrame(DisplayObject& sprite, int frame, int nesting);
  void runSpriteActions(DisplayObject& sprite, int nesting);
  void release(const DisplayObject& object);

  std::shared_ptr<const MovieDefinition> movie_;
  std::vector<DisplayObject> root_;
  int frame_ = -1;
  size_t objects_ = 0;
  bool changed_ = false;
  size_t work_ = 0;

  int snapshotInterval_ = 1;
  std::vector<Snapshot> snapshots_;
  size_t snapshotObjects_ = 0;
};

}  // namespace swf
