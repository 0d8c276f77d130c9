// Decodes arbitrary bytes as every kind of bitmap tag.
#include "ExerciseBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exerciseBitmap(data, size);
  return 0;
}
