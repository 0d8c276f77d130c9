// Loads arbitrary bytes as a movie, plays, seeks and draws it.
#include <QGuiApplication>

#include "ExerciseMovie.h"

// A GUI application (offscreen) for the system fonts text fields use, for
// the whole run. (The font database's fontconfig caches outlive it: run with
// LSAN_OPTIONS=suppressions=fuzz/lsan.supp.)
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exerciseMovie(data, size);
  return 0;
}
