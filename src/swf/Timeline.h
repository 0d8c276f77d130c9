#pragma once

namespace swf {

// The position of a movie's main timeline: which frame shows and whether it
// runs. Frames count from 0; a running timeline loops to frame 0 after its
// last frame. Requests outside the movie settle on the nearest end frame.
class Timeline {
 public:
  // A new movie starts on frame 0, running.
  void reset(int frameCount);
  void clear() { reset(0); }

  int frameCount() const { return frameCount_; }
  int currentFrame() const { return current_; }
  bool isPlaying() const { return playing_; }
  bool isEmpty() const { return frameCount_ == 0; }

  void play();
  void stop() { playing_ = false; }
  // Shows frame 0 and halts there.
  void rewind() { gotoFrame(0); }
  // Shows the frame (clamped to the movie) and halts there.
  void gotoFrame(int frame);
  // One frame on while running; returns whether the frame on show changed.
  // Without looping, the timeline halts on its last frame instead.
  bool advance();
  bool loops() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

 private:
  int frameCount_ = 0;
  int current_ = 0;
  bool playing_ = false;
  bool loop_ = true;
};

}  // namespace swf
