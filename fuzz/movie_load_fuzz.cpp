// Loads arbitrary bytes as a movie, plays, seeks and draws it.
#include "ExerciseMovie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exerciseMovie(data, size);
  return 0;
}
