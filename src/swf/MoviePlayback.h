#pragma once

// Plays a movie's main timeline: the playhead, the stage it shows and the
// timeline actions of the frames it enters. No widgets: the player control
// drives it with its frame clock, and so do the renderer tool and tests.

#include <memory>

#include "swf/MovieDefinition.h"
#include "swf/Stage.h"
#include "swf/Timeline.h"

namespace swf {

class MoviePlayback {
 public:
  // Opens the movie on frame 0, running, with frame 0's actions done.
  explicit MoviePlayback(std::shared_ptr<const MovieDefinition> movie);

  const Stage& stage() const { return stage_; }
  const MovieDefinition& movie() const { return stage_.movie(); }
  int frameCount() const { return timeline_.frameCount(); }
  int currentFrame() const { return timeline_.currentFrame(); }
  bool isPlaying() const { return timeline_.isPlaying(); }
  bool loops() const { return timeline_.loops(); }
  void setLoop(bool loop) { timeline_.setLoop(loop); }

  void play() { timeline_.play(); }
  void stop() { timeline_.stop(); }
  // Shows the frame (clamped) and halts there, as playing from frame 0 up
  // to it shows it. The frame's actions do not run: the caller chose the
  // frame. Jumps made by frame actions work as Flash does them instead
  // (see Stage).
  // Returns true when the picture may have changed.
  bool gotoFrame(int frame);
  // Plays `frames` frames on (frames the clock says are due), running the
  // actions of each frame entered. Sprites play on while the main timeline
  // stands. Returns true when the picture may have changed.
  bool advance(int frames = 1);
  // True while advancing could change the picture.
  bool animating() const;
  // Prepares seeking in small slices of work; see Stage::prepareSnapshots.
  bool prepareSeeking(int frames) { return stage_.prepareSnapshots(frames); }
  void abandonSeekPreparation() { stage_.abandonPreparation(); }

 private:
  bool runFrameActions();

  Timeline timeline_;
  Stage stage_;
};

}  // namespace swf
