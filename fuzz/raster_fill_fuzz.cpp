// Fills arbitrary outlines, transforms and paints with the engine's own
// scanline filler; nothing outside the clip may change, whatever the input.
#include "ExerciseFill.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exerciseFill(data, size);
  return 0;
}
