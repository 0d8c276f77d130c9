#pragma once

#include <chrono>
#include <cstdint>

namespace swf {

// Turns the time that passes into frame steps at a movie's frame rate. It
// counts in exact fractions of a frame between calls, so the average rate is
// exact whatever the timer's jitter, and it never asks for a long burst of
// catch-up frames after the program was stalled.
class FrameClock {
 public:
  using Duration = std::chrono::nanoseconds;
  static constexpr int kMaxCatchUp = 4;

  // Sets the rate; a rate of 0 (or anything unusable) means 12 frames per
  // second, and rates are kept between 1/256 and 120 frames per second.
  void setFrameRate(double framesPerSecond);
  // The time between frames, rounded to the nanosecond (for a timer).
  Duration frameInterval() const;
  // Forgets the time owed, e.g. after the timeline was halted.
  void restart() { owed_ = 0; }
  // How many frames are due after `elapsed` more time (0 to kMaxCatchUp).
  int framesDue(Duration elapsed);

 private:
  static constexpr int64_t kUnitsPerFrame = int64_t{256} * 1'000'000'000;
  int64_t rate256_ = 12 * 256;  // frames per second in 1/256 steps, as the file stores them
  int64_t owed_ = 0;            // nanoseconds times rate256_: kUnitsPerFrame is one frame
};

}  // namespace swf
