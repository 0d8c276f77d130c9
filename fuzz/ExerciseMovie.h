#pragma once

#include <cstddef>
#include <cstdint>

// The whole path a file takes through the engine: load it as a movie, play
// a few frames, seek to the end and back, drawing each into a small image.
// Shared by the fuzz target and the test that replays its findings.
void exerciseMovie(const uint8_t* data, size_t size);
