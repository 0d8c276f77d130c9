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
// Defines those 400 copies as sprite `id` (the ids from `id` - 2 up to it);
// with `stops`, each copy stops on its busy frame.
void defineBusySprites(TagStream& t, uint16_t id, bool stops = false);
// 200 frames of 40,000 objects each: copies of the stage for seeking at
// every eighth frame would take over 200 MB.
FeatureMovie crowdedFramesMovie();

// 40,200 half-transparent shapes, each covering the whole stage: drawing
// every one would take seconds a frame.
FeatureMovie overdrawMovie();

// 24 different lossless bitmaps of 4,096 x 4,096 pixels (64 MB each when
// decoded, some 64 KB each in the file), all shown on the first frame and
// moved on the second: decoding them all at once would take seconds and
// 1.5 GB.
FeatureMovie bitmapFloodMovie();

// A button whose hit area is a sprite that places itself 200 times in its
// first frame: following every place down to shapes would never end.
FeatureMovie hitAreaFloodMovie();

// The movies above but the overdraw and the bitmaps: the overdraw meets the drawing budget
// (and takes what it allows), the bitmaps have figures of their own.
std::vector<FeatureMovie> allHostileMovies();

}  // namespace swfwriter
