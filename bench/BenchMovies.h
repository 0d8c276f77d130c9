#pragma once

// Generated movies for the engine benchmarks.

#include "SwfWriter.h"

namespace bench {

// At least `megabytes` MB uncompressed: thousands of distinct curved shapes,
// a few placed per frame. Written as CWS.
swfwriter::Bytes bigMovie(int megabytes);

// `count` gradient-filled, stroked shapes spread over a 1280 x 720 stage,
// all placed on frame 0.
swfwriter::Bytes crowdMovie(int count);

// A 550 x 400 movie of `objects` outlined shapes that all move and turn every
// frame, at `fps`, `frames` frames long; every 25th frame replaces a few of
// them. `gradientPercent` of the shapes have gradient fills, the rest solid.
swfwriter::Bytes animatedMovie(int objects, int frames, double fps, int gradientPercent = 100);

// A 1280 x 720 movie of `count` bitmaps placed on frame 0 (scaled between
// 0.4 and 1.5 times, turned any way), taken in turn from 20 different
// 200 x 150 ones; every other one smoothed.
swfwriter::Bytes placedBitmapsMovie(int count);

// A 1280 x 720 movie of one static text of `glyphs` block letters 16 px
// high, in lines of 60 and four colours.
swfwriter::Bytes staticTextMovie(int glyphs);

}  // namespace bench
