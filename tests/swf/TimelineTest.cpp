#include <gtest/gtest.h>

#include <cmath>

#include "swf/FrameClock.h"
#include "swf/Timeline.h"

using namespace std::chrono_literals;

TEST(Timeline, PlaysFromFrameZeroAndLoops) {
  swf::Timeline t;
  t.reset(3);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_EQ(t.currentFrame(), 0);
  t.advance();
  t.advance();
  EXPECT_EQ(t.currentFrame(), 2);
  EXPECT_TRUE(t.advance());
  EXPECT_EQ(t.currentFrame(), 0);
}

TEST(Timeline, RequestsOutsideTheMovieSettleOnTheNearestEnd) {
  swf::Timeline t;
  t.reset(10);
  t.gotoFrame(-20);
  EXPECT_EQ(t.currentFrame(), 0);
  EXPECT_FALSE(t.isPlaying());
  t.gotoFrame(10);
  EXPECT_EQ(t.currentFrame(), 9);
  t.gotoFrame(4);
  EXPECT_EQ(t.currentFrame(), 4);
  EXPECT_FALSE(t.advance());  // halted
  t.play();
  EXPECT_TRUE(t.advance());
  EXPECT_EQ(t.currentFrame(), 5);
}

TEST(Timeline, EmptyTimelineNeverRuns) {
  swf::Timeline t;
  t.clear();
  t.play();
  t.gotoFrame(5);
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(t.currentFrame(), 0);
  EXPECT_EQ(t.frameCount(), 0);
}

TEST(FrameClock, KeepsTheAverageRateAndLimitsCatchUp) {
  swf::FrameClock c;
  c.setFrameRate(24);
  int frames = 0;
  for (int i = 0; i < 1000; ++i) frames += c.framesDue(10ms);  // 10 s in 10 ms steps
  EXPECT_EQ(frames, 240);
  EXPECT_EQ(c.framesDue(5s), swf::FrameClock::kMaxCatchUp);
  EXPECT_EQ(c.framesDue(1ms), 0);  // the stall was forgotten, not owed
}

TEST(FrameClock, UnusableRatesGetTwelveFramesPerSecond) {
  swf::FrameClock c;
  for (double rate : {0.0, -5.0, std::nan("")}) {
    c.setFrameRate(rate);
    EXPECT_EQ(c.frameInterval(), std::chrono::nanoseconds(83333333));
  }
  c.setFrameRate(10000);
  EXPECT_EQ(c.frameInterval(), std::chrono::nanoseconds(8333333));
  c.setFrameRate(29.97);  // stored as 7672/256 frames per second, counted exactly
  int frames = 0;
  for (int i = 0; i < 2560; ++i) frames += c.framesDue(100ms);  // 256 s
  EXPECT_EQ(frames, 7672);
}
