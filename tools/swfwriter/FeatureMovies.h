#pragma once

// Small movies that each show one group of engine features, made with the
// SWF writer. The picture tests compare their frames with stored images; the
// fuzzer starts from them.

#include <string>
#include <vector>

#include "ImageData.h"
#include "TextData.h"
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

// Bitmaps of every kind: JPEG alone, with split tables, with an alpha plane
// and with the old doubled header; PNG and GIF; lossless colour-mapped,
// 15-bit and 32-bit, with and without alpha; fills repeating and clipped,
// smoothed and hard, under rotation, skew and colour transforms.
FeatureMovie bitmapsMovie();
// Morph shapes at several ratios: a square turning into a disc with its
// colour and line width; a gradient with moving stops and matrix and a
// version-2 line; a bitmap fill growing. The builders of each morph's start
// and end are given too, for drawing them as plain shapes.
FeatureMovie morphMovie();
struct MorphPair {
  ShapeBuilder start, end;
};
// The first morph of morphMovie (a square into a disc), at (x, y) px.
MorphPair squareToDisc(int x, int y);

// Static text in fonts of every version: DefineFont with DefineFontInfo,
// DefineFont2 with a layout, DefineFont3; runs of several colours with
// alpha, the older record layout, a turned text matrix.
FeatureMovie textMovie();
// One line of text: `codes` in a font of `fontVersion` (1-3) at `heightPx`,
// at (x, y) px with the baseline at y, in `color`; DefineText2 unless
// `textVersion` is 1.
Bytes textLineMovie(const std::u16string& codes, int fontVersion, int heightPx, int x, int y, Rgba color,
                    bool olderLayout = false, int textVersion = 2);

// Buttons on frame 0 (which stops): a DefineButton2 at (20, 20), 100 x 60,
// grey, blue when the pointer is over it, dark when pressed, whose hit area
// is the disc of radius 30 at its centre (70, 50); a click on it goes to
// frame 1 (a green square at 400, 300), a release outside to frame 2 (an
// orange one at 460, 300), the key "g" to frame 1. A DefineButton tinted
// red by DefineButtonCxform inside a stopped sprite at (300, 50) scaled 1.5,
// whose click moves the sprite to its frame 1, a green square at (300, 155)
// 30 px wide. Two track-as-menu buttons at (20, 200) and (140, 200), whose
// clicks go to frames 1 and 2.
FeatureMovie buttonsMovie();

// Text fields in the block font's outlines: a bordered, wrapping,
// multi-line field with margins, indent and leading; an HTML field with
// aligned paragraphs, a colour and an underline; a password field; a
// single-line field cut at its bounds.
FeatureMovie editTextMovie();

// Defines shape `shapeId`: a rectangle at (x, y) px filled with bitmap
// `bitmapId` of w x h pixels, each bitmap pixel `scale` px.
void defineBitmapRect(TagStream& t, uint16_t shapeId, uint16_t bitmapId, FillStyle::Type type, int x, int y, int w,
                      int h, double scale = 1);
// One text field in system fonts at (20, 20), `width` x `height` px.
Bytes deviceTextMovie(const std::string& utf8, const EditTextOptions& options, int width = 500, int height = 300);

// A smooth picture with a few discs, kind to JPEG; `seed` varies it.
Pixels photoPixels(int width, int height, int seed);

std::vector<FeatureMovie> allFeatureMovies();

}  // namespace swfwriter
