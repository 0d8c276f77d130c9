#pragma once

#include <functional>

namespace playback {

// Runs a drawing job on a thread of Qt's global thread pool and waits for it.
//
// Qt's raster engine splits the blending of every large enough fill across
// the global pool, unless the drawing thread is itself one of the pool's
// threads. A movie frame is hundreds of small fills; farmed out one by one
// they cost more in thread hand-overs than in drawing. Drawn from a pool
// thread, each fill is blended in place, and the hand-over is paid once per
// frame. The caller waits, so the job may use anything the caller owns.
// (This is how Qt 6.4, the version the program is built with, splits fills;
// should a later Qt split them elsewhere, drawing stays right, only slower.)
void runInPaintPool(const std::function<void()>& job);

}  // namespace playback
