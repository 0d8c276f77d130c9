#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as an outline, a transform, a clip and a paint, and
// fills them with the engine's own scanline filler into a small image;
// traps if anything outside the clip changed. Shared by the fuzz target and
// the test that replays its findings.
void exerciseFill(const uint8_t* data, size_t size);
