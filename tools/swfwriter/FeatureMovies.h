#pragma once

// Small movies that each show one group of engine features, made with the
// SWF writer. The picture tests compare their frames with stored images; the
// fuzzer starts from them.

#include <string>
#include <vector>

#include "SwfWriter.h"

namespace swfwriter {

struct FeatureMovie {
  std::string name;
  Bytes file;
  int frame = 0;  // the frame whose picture is kept
};

// Fill regions from the edge model: a square with a hole drawn in scrambled
// edge order with left and right fills, two regions sharing an edge, and a
// shape that brings new style arrays half-way.
FeatureMovie edgeModelMovie();
// Linear, radial and focal gradients with pad, reflect and repeat spread,
// linear-light interpolation and fifteen stops.
FeatureMovie gradientMovie();
// Strokes: joins, caps, hairlines, sub-pixel widths, no-scale lines and a
// gradient inside a stroke.
FeatureMovie linesMovie();
// Sprites in sprites with their own timelines, matrices and colour
// transforms composed, alpha and tint.
FeatureMovie spritesMovie();
// A clip layer masking the depths it covers and not the ones above.
FeatureMovie clipMovie();

std::vector<FeatureMovie> allFeatureMovies();

}  // namespace swfwriter
