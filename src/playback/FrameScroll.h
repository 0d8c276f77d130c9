#pragma once

#include <optional>

namespace playback {

// The frame scroll bar runs from 0 to this, whatever the movie's length.
inline constexpr int kFrameScrollMax = 32767;

// Scroll bar position showing frame `frame` of `frameCount`: nearest(c / T * M),
// computed in double precision with halves going to the even neighbour.
// Nothing when there is no valid position (no frames, or out of range).
std::optional<int> ScrollPositionForFrame(int frame, int frameCount, int max = kFrameScrollMax);

// The frame a scroll bar position asks for: nearest(p / M * T). May be one
// past the last frame for the bar's end; the player settles that.
int FrameForScrollPosition(int position, int max, int frameCount);

}  // namespace playback
