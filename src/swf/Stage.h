#pragma once

// The display list of a playing movie: what stands on the stage at the main
// timeline's current frame, with every sprite running its own timeline.
//
// Playing steps the main timeline one frame: the frame's place and remove
// commands apply, and every sprite already on the stage advances one frame
// of its own and runs its own timeline actions. Sprites also advance while
// the main timeline stands still.
//
// Jumps made by frame actions, and loops back to an earlier frame, work as
// Flash does them: objects that were placed at or before the frame jumped to
// stay on the stage, with their sprites' state, and take the properties that
// frame gives them; the others go.
//
// A seek asked for from outside (GotoFrame) instead shows frame n exactly as
// playing the main timeline from frame 0 to n without jumps shows it: a
// function of n alone, so a seek restores the nearest stored snapshot and
// plays on from there.
//
// A hostile movie could make any of these arbitrarily costly: each
// operation has a work budget, beyond which the stage stops changing and
// is no longer taken for exact.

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
  bool survivor = false;  // only while a jump back rebuilds the list
  ObjectName name;
  FilterList filters;
  int64_t placedAtStep = 0;  // new objects do not advance in the step that placed them
  int birthFrame = 0;        // the frame of the parent's timeline that placed it
  uint16_t birthCharacter = 0;  // the character it was placed with
  int characterFrame = 0;       // the frame that gave it its current character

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
  // Tags, objects and frames one operation may work through.
  static constexpr size_t kWorkBudget = 5'000'000;

  explicit Stage(std::shared_ptr<const MovieDefinition> movie);

  const MovieDefinition& movie() const { return *movie_; }
  int frame() const { return frame_; }
  int frameCount() const { return movie_->root().frameCount(); }
  const std::vector<DisplayObject>& displayList() const { return root_; }
  size_t objectCount() const { return objects_; }
  // True while the stage equals frame n reached by playing from frame 0.
  bool exact() const { return exact_; }
  // True when some sprite would change on the next tick.
  bool animating() const;

  // Starts a new work budget, shared by the operations until the next call.
  void beginWork() { work_ = 0; }

  // Each returns true when the picture may have changed.
  // Frame n (clamped) exactly as playing from frame 0 shows it.
  bool seek(int n);
  // One frame of play arriving at n: the next frame, or an earlier one when
  // the main timeline loops.
  bool playTo(int n);
  // A frame action's jump to n: sprites do not advance.
  bool jump(int n);
  // The main timeline stands; sprites advance.
  bool tick();

  // The main timeline's actions on the frame shown; run by the playback.
  std::vector<FrameAction> frameActions() const;

  // Plays a private copy of the main timeline on by up to `frames` frames,
  // keeping the snapshots it passes for this stage's seeks, so that a first
  // seek far into a long movie need not play the way there. Returns false
  // once every snapshot there is room for is taken.
  bool prepareSnapshots(int frames);
  // Gives up preparing (when memory ran short for it): seeks play their way.
  void abandonPreparation();

 private:
  struct Snapshot {
    bool stored = false;
    std::vector<DisplayObject> root;
    size_t objects = 0;
    int64_t step = 0;  // the step counter when taken: its objects were placed at or before it
  };

  bool overBudget();
  int clampFrame(int n) const;
  void resetToStart();
  void stepForward();
  void storeSnapshot();
  void apply(std::vector<DisplayObject>& list, const TimelineDefinition& timeline, int frame, int nesting);
  void place(std::vector<DisplayObject>& list, const DisplayCommand& c, int frame, int nesting);
  void rewind(std::vector<DisplayObject>& list, const TimelineDefinition& timeline, int frame, int nesting);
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
  bool exact_ = true;
  int64_t step_ = 0;
  size_t work_ = 0;

  int snapshotInterval_ = 1;
  std::vector<Snapshot> snapshots_;
  size_t snapshotObjects_ = 0;
  std::unique_ptr<Stage> scout_;  // while snapshots are prepared
  size_t prepareWork_ = 0;
  bool prepared_ = false;
};

}  // namespace swf
