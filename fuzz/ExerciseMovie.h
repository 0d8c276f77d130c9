#pragma once

#include <cstddef>
#include <cstdint>

// Which of the engine's budgets a movie met on its way through.
struct MovieExercise {
  bool loaded = false;
  bool tickBudgetMet = false;
  bool seekBudgetMet = false;
  bool frameCut = false;            // a frame drawn met the drawing budget
  size_t snapshotBytes = 0;         // kept for seeking at the end
  size_t flatCacheBytes = 0;        // flattened paths kept at the end
};

// The whole path a file takes through the engine: load it as a movie, play
// a few frames, draw them, also zoomed far in, prepare seeking, seek to the
// end and back. Shared by the fuzz target and the tests that replay its
// findings and check that it can reach every budget.
MovieExercise exerciseMovie(const uint8_t* data, size_t size);
