// Writes the feature movies and the hostile ones into a folder: seeds for
// the fuzzer and files to look at with the player or tevora-render.
#include <cstdio>
#include <string>

#include "FeatureMovies.h"
#include "HostileMovies.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write-feature-movies FOLDER\n", stderr);
    return 2;
  }
  std::vector<swfwriter::FeatureMovie> movies = swfwriter::allFeatureMovies();
  for (swfwriter::FeatureMovie& m : swfwriter::allHostileMovies()) movies.push_back(std::move(m));
  movies.push_back(swfwriter::overdrawMovie());
  for (const swfwriter::FeatureMovie& m : movies) {
    if (!swfwriter::writeFile(std::string(argv[1]) + "/" + m.name + ".swf", m.file)) {
      std::fprintf(stderr, "error: cannot write %s\n", m.name.c_str());
      return 1;
    }
  }
  return 0;
}
