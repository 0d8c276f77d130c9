/*
 * Checks the two-way mapping between a movie frame and a position on the 0..32767 frame scroll
 * bar. ScrollPositionForFrame rounds halves to even and refuses impossible input, and
 * FrameForScrollPosition scales back.
 */
#include <gtest/gtest.h>

#include "playback/FrameScroll.h"

using playback::FrameForScrollPosition;
using playback::kFrameScrollMax;
using playback::ScrollPositionForFrame;

// Each position is frame × 32767 / total: 50 of 100 gives 16383.5 and 1 of 14 gives 2340.5, both
// rounded to the even neighbour, while 99 of 100 gives 32439.33, rounded to 32439.
TEST(FrameScroll, FrameToPositionRoundsHalvesToEven) {
  const std::tuple<int, int, std::optional<int>> cases[] = {
      {50, 100, 16384},  // 16383.5
      {1, 14, 2340},     // 2340.5
      {0, 100, 0},
      {99, 100, 32439},
      {1, 1, 32767},
      {0, 0, std::nullopt},  // no frames: the bar keeps its place
      {5, 0, std::nullopt},
      {-1, 10, std::nullopt},
  };
  for (const auto& [frame, total, expected] : cases) {
    EXPECT_EQ(ScrollPositionForFrame(frame, total), expected) << frame << "/" << total;
  }
}

// The reverse scales by total / maximum: 16384 × 100 / 32767 is just over 50, and 1 × 65535 /
// 32767 is just over 2.
TEST(FrameScroll, PositionToFrame) {
  const std::tuple<int, int, int> cases[] = {
      {16384, 100, 50},
      {32767, 100, 100},  // one past the last frame; the player settles it
      {0, 100, 0},
      {12345, 0, 0},  // no frames: frame 0
      {1, 65535, 2},
  };
  for (const auto& [position, total, expected] : cases) {
    EXPECT_EQ(FrameForScrollPosition(position, kFrameScrollMax, total), expected) << position << "/" << total;
  }
}
