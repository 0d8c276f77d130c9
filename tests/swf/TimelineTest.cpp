#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixtures.h"
#include "Fixtures.h"
#include "swf/Player.h"
#include "swf/play/FrameClock.h"

using namespace std::chrono_literals;

// The main timeline has one playhead, in the stage; the player reads and
// moves it there.
TEST(MainTimeline, PlaysFromFrameZeroAndLoops) {
  swf::Player p(swfwriter::movieOf(swfwriter::framesMovie(3)));
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.currentFrame(), 0);
  p.advanceFrames(2);
  EXPECT_EQ(p.currentFrame(), 2);
  EXPECT_EQ(p.stage().root().frame, 2);
  p.advanceFrames(1);
  EXPECT_EQ(p.currentFrame(), 0);
}

TEST(MainTimeline, RequestsOutsideTheMovieSettleOnTheNearestEnd) {
  swf::Player p(swfwriter::movieOf(swfwriter::framesMovie(10)));
  p.gotoFrame(-20);
  EXPECT_EQ(p.currentFrame(), 0);
  EXPECT_FALSE(p.isPlaying());
  p.gotoFrame(10);
  EXPECT_EQ(p.currentFrame(), 9);
  p.gotoFrame(4);
  EXPECT_EQ(p.currentFrame(), 4);
  p.advanceFrames(1);
  EXPECT_EQ(p.currentFrame(), 4);  // halted
  p.play();
  p.advanceFrames(1);
  EXPECT_EQ(p.currentFrame(), 5);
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
