/*
 * Counts time in units of nanoseconds times rate256_, carrying the remainder in owed_ from one
 * call to the next.
 */
#include "swf/play/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace swf {

void FrameClock::setFrameRate(double framesPerSecond) {
  if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0) framesPerSecond = 12;
  rate256_ = std::clamp<int64_t>(std::llround(framesPerSecond * 256), 1, 120 * 256);
  owed_ = 0;
}

FrameClock::Duration FrameClock::frameInterval() const {
  // Rounded to the nearest: at 12 fps, 256e9 plus 1536, over 3072, gives 83333333 ns.
  return Duration((kUnitsPerFrame + rate256_ / 2) / rate256_);
}

int FrameClock::framesDue(Duration elapsed) {
  // Clamp first so that a long stall cannot overflow the count.
  const int64_t ns = std::clamp<int64_t>(elapsed.count(), 0, int64_t{60} * 1'000'000'000);
  owed_ += ns * rate256_;
  const int64_t due = owed_ / kUnitsPerFrame;
  // Past the cap the backlog is dropped, not carried over.
  if (due > kMaxCatchUp) {
    owed_ = 0;
    return kMaxCatchUp;
  }
  owed_ -= due * kUnitsPerFrame;
  return static_cast<int>(due);
}

}  // namespace swf
