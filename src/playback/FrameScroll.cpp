/*
 * Converts between frame numbers and frame scroll bar positions by proportional scaling, rounding
 * to the nearest whole number.
 */
#include "playback/FrameScroll.h"

#include <cmath>

namespace playback {

// std::nearbyint rounds halves to even in the default rounding mode.
std::optional<int> ScrollPositionForFrame(int frame, int frameCount, int max) {
  // Example: frame 1 of 3 at max 32767 gives 10922.33, rounded to 10922. A frameCount of 0 makes
  // this infinite or NaN, which the next line catches.
  const double exact = static_cast<double>(frame) / frameCount * max;
  if (!std::isfinite(exact)) return std::nullopt;
  const double position = std::nearbyint(exact);
  if (position < 0 || position > max) return std::nullopt;
  return static_cast<int>(position);
}

int FrameForScrollPosition(int position, int max, int frameCount) {
  if (max == 0) return 0;
  const double frame = std::nearbyint(static_cast<double>(position) / max * frameCount);
  return std::isfinite(frame) ? static_cast<int>(frame) : 0;
}

}  // namespace playback
