#pragma once

// Small movies that ask the engine for far more work or memory than any real
// movie does. The engine must play each within its budgets; the tests and
// benchmarks check it does, and the fuzzer starts from them.

#include <vector>

#include "FeatureMovies.h"

namespace swfwriter {

// 10,000 copies of a sprite whose timeline holds 100,000 frame labels and
// which, every other frame, goes to a label it does not have. About 1.5 KB
// compressed.
FeatureMovie labelFloodMovie();
// One shape whose outline is 40,000 curves, placed 16,000 times its size,
// so each curve spans far more than the screen; it moves a little every
// frame. About 600 bytes compressed. Filled, or (`stroked`) also outlined.
FeatureMovie curveFloodMovie(bool stroked = false);
// 400 copies of a sprite (nested three deep) whose second frame is 100,000
// removes of an empty depth: every tick asks for 40 million commands.
FeatureMovie emptyCommandsMovie();
// 200 frames of 40,000 objects each: copies of the stage for seeking at
// every eighth frame would take over 200 MB.
FeatureMovie crowdedFramesMovie();

// 40,200 half-transparent shapes, each covering the whole stage: drawing
// every one would take seconds a frame.
FeatureMovie overdrawMovie();

// The movies above but the last, which meets the drawing budget (and takes
// what it allows).
std::vector<FeatureMovie> allHostileMovies();

}  // namespace swfwriter
