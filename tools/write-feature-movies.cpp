// Writes the feature movies into a folder: seeds for the fuzzer and files to
// look at with the player or tevora-render. With --hostile, the hostile
// movies too (too heavy for fuzzing seeds: each input would take seconds).
//
//   write-feature-movies FOLDER [--hostile]
#include <cstdio>
#include <cstring>
#include <string>

#include "FeatureMovies.h"
#include "HostileMovies.h"

int main(int argc, char** argv) {
  const bool hostile = argc == 3 && std::strcmp(argv[2], "--hostile") == 0;
  if (argc != 2 && !hostile) {
    std::fputs("usage: write-feature-movies FOLDER [--hostile]\n", stderr);
    return 2;
  }
  std::vector<swfwriter::FeatureMovie> movies = swfwriter::allFeatureMovies();
  if (hostile) {
    for (swfwriter::FeatureMovie& m : swfwriter::allHostileMovies()) movies.push_back(std::move(m));
    movies.push_back(swfwriter::overdrawMovie());
  }
  for (const swfwriter::FeatureMovie& m : movies) {
    if (!swfwriter::writeFile(std::string(argv[1]) + "/" + m.name + ".swf", m.file)) {
      std::fprintf(stderr, "error: cannot write %s\n", m.name.c_str());
      return 1;
    }
  }
  return 0;
}
