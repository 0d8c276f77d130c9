#pragma once

// The display list of a playing movie. The main timeline is a timeline
// object like every sprite, at the root: one playhead (its frame and
// whether it runs), and one way for frame actions to steer any timeline.
//
// A tick plays every running timeline one frame on: a timeline enters its
// next frame (whose place and remove commands apply), runs that frame's
// actions, and then its children tick. Sprites run on while the main
// timeline stands. The main timeline loops, or halts on its last frame when
// looping is off; sprites always loop.
//
// Jumps made by frame actions, and loops back to an earlier frame, work as
// Flash does them: objects that were placed at or before the frame jumped to
// stay on the stage, with their sprites' state, and take the properties that
// frame gives them; the others go.
//
// A seek asked for from outside (gotoFrame) instead shows frame n exactly as
// playing the main timeline from frame 0 to n without its own jumps shows
// it: a function of n alone, so a seek restores the nearest stored snapshot
// and plays on from there.
//
// A hostile movie could make any of these arbitrarily costly: each
// operation has a work budget, beyond which the stage stops changing and is
// no longer taken for exact.

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/define/MovieDefinition.h"
#include "swf/play/DisplayObject.h"
#include "swf/play/SeekSnapshots.h"

namespace swf {

class Stage {
 public:
  // The stage on frame 0, running; frame 0's actions wait for start().
  explicit Stage(std::shared_ptr<const MovieDefinition> movie);

  const MovieDefinition& movie() const { return *movie_; }
  // The main timeline.
  const DisplayObject& root() const { return root_; }
  int frame() const { return root_.frame; }
  int frameCount() const { return movie_->root().frameCount(); }
  bool playing() const { return root_.playing; }
  const std::vector<DisplayObject>& displayList() const { return root_.children; }
  size_t objectCount() const { return objects_; }
  // True while the stage equals frame n reached by playing from frame 0.
  bool exact() const { return exact_; }
  // True when a tick would change something.
  bool animating() const;
  bool loops() const { return loops_; }
  void setLoops(bool loops) { loops_ = loops; }

  // Starts a new work budget of `units`, shared by the operations until
  // the next call.
  void beginWork(size_t units) {
    work_ = 0;
    budget_ = units;
  }
  // Whether they met the budget: the stage stopped short of what was asked.
  bool budgetMet() const { return work_ > budget_; }

  // Each returns true when the picture may have changed.
  // Runs frame 0's actions: the movie starts.
  bool start();
  // One tick of the frame clock (see above).
  bool tick();
  // Frame n (clamped) exactly as playing from frame 0 shows it, halted.
  bool gotoFrame(int n);
  void play() { root_.playing = true; }
  void stop() { root_.playing = false; }

  // Buttons, found by the depths leading to them from the main timeline.
  using Path = std::vector<uint16_t>;
  // The object at a path; null when there is none.
  const DisplayObject* objectAt(const Path& path) const;
  DisplayObject* objectAt(const Path& path) { return findObject(path); }
  // Shows a button in another state (ButtonRecord::Up, Over or Down).
  // Returns true when it changed; nothing changes once the work begun is
  // spent.
  bool setButtonState(const Path& button, uint8_t state);
  // Runs a button's actions on the timeline it is on, and then the actions
  // of a frame they jump to. Returns true when the picture may have changed.
  bool runButtonActions(const Path& button, const std::vector<FrameAction>& actions);

  // Plays a private copy of the main timeline on by up to `frames` frames,
  // keeping the snapshots it passes for this stage's seeks, so that a first
  // seek far into a long movie need not play the way there. Returns false
  // once every snapshot there is room for is taken.
  bool prepareSnapshots(int frames);
  // Gives up preparing (when memory ran short for it): seeks play their way.
  void abandonPreparation();
  size_t snapshotBytes() const { return snapshots_.bytes(); }

 private:
  using List = std::vector<DisplayObject>;

  bool overBudget();
  void spend(size_t units) { work_ += units; }
  int clampFrame(int n) const;
  bool seek(int n);
  void resetToStart();
  // The main timeline one frame on, without its actions: how seeks play.
  void stepForward();
  void storeSnapshot();

  // What every timeline object does, the main one included.
  void advance(DisplayObject& timeline, int nesting);
  void tickChildren(List& list, int nesting);
  void gotoTimelineFrame(DisplayObject& timeline, int frame, int nesting);
  void runFrameActions(DisplayObject& timeline, int nesting);
  // Carries out timeline actions; true when the timeline jumped.
  bool applyActions(DisplayObject& timeline, const std::vector<FrameAction>& actions, int nesting);
  DisplayObject* findObject(const Path& path, DisplayObject** parent = nullptr);

  void apply(List& list, const TimelineDefinition& timeline, int frame, int nesting);
  void place(List& list, const DisplayCommand& c, int frame, int nesting);
  void rewind(List& list, const TimelineDefinition& timeline, int frame, int nesting);
  void startSprite(DisplayObject& object, int nesting);
  // Makes a button of the object when its character is one, in its up state.
  void startButton(DisplayObject& object, int nesting);
  // The button's children for its state.
  void showButtonState(DisplayObject& button, int nesting);
  void release(const DisplayObject& object);

  std::shared_ptr<const MovieDefinition> movie_;
  DisplayObject root_;
  bool loops_ = true;
  size_t objects_ = 0;
  bool changed_ = false;
  bool exact_ = true;
  bool rootJumped_ = false;  // the main timeline moved other than one frame on
  int64_t step_ = 0;
  size_t work_ = 0;
  size_t budget_ = 0;

  SeekSnapshots snapshots_;
  std::unique_ptr<Stage> scout_;  // while snapshots are prepared
  size_t prepareWork_ = 0;
  bool prepared_ = false;
};

}  // namespace swf
