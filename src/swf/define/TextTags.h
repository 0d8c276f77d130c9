#pragma once

// Static text: DefineText and DefineText2 (colours with alpha), their glyph
// records built into a shape of the fonts' outlines, a fill for each run of
// one colour, so that text draws like any shape.

#include <QTransform>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "swf/define/FontTags.h"
#include "swf/define/Shape.h"

namespace swf {

struct TextRun {
  uint16_t font = 0;
  double height = 0;  // twips
  Rgba color;
  double x = 0, y = 0;  // of the first glyph, in text space
  struct Glyph {
    uint32_t index;
    int32_t advance;  // twips
  };
  std::vector<Glyph> glyphs;
};

struct StaticText {
  uint16_t id = 0;
  QTransform matrix;  // text space to the character's
  std::vector<TextRun> runs;
};

// Parses a DefineText (`version` 1) or DefineText2 (2) body. Reads both the
// common layout (a style record with its glyphs) and the older one, where
// style records and glyph records (a 7-bit count) alternate freely. False
// when the body is unusable; records cut short keep what was read.
bool parseStaticText(std::span<const uint8_t> body, int version, StaticText& out);

// The text as a shape: glyph outlines of the fonts `fontOf` finds, placed
// and scaled, through the text's matrix. Glyphs of fonts it does not find,
// or past a font's glyphs, are left out.
Shape buildStaticText(const StaticText& text, const std::function<const Font*(uint16_t)>& fontOf);

}  // namespace swf
