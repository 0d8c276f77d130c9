/*
 * Keeps a frame counter for a timeline: reset starts it playing at frame 0, gotoFrame stops it on
 * a clamped frame, and advance steps it on, wrapping to 0 only when loop_ is set.
 */
#include "swf/Timeline.h"

#include <algorithm>

namespace swf {

void Timeline::reset(int frameCount) {
  frameCount_ = std::max(frameCount, 0);
  current_ = 0;
  playing_ = frameCount_ > 0;
}

void Timeline::play() {
  if (frameCount_ > 0) playing_ = true;
}

void Timeline::gotoFrame(int frame) {
  playing_ = false;
  // An empty timeline keeps current_ as it is, since the clamp range 0..-1 would be invalid.
  if (frameCount_ == 0) return;
  current_ = std::clamp(frame, 0, frameCount_ - 1);
}

bool Timeline::advance() {
  if (!playing_ || frameCount_ <= 1) return false;
  // On the last frame without looping, play stops there; with 3 frames, frame 2 stays 2 and
  // advance returns false.
  if (current_ + 1 >= frameCount_ && !loop_) {
    playing_ = false;
    return false;
  }
  current_ = current_ + 1 < frameCount_ ? current_ + 1 : 0;
  return true;
}

}  // namespace swf
