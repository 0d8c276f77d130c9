#pragma once

// Fonts: DefineFont (glyph outlines alone, codes from DefineFontInfo or
// DefineFontInfo2), DefineFont2 and DefineFont3 (outlines, codes, name
// and, when the font has a layout, its metrics and advances; DefineFont3 in
// units twenty times finer), and the name DefineFontName gives.
// DefineFontAlignZones only helps hinting and is not read.

#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace swf {

struct Font {
  uint16_t id = 0;
  QString name;
  bool bold = false, italic = false;
  // Glyph units per em: 1,024, or 20,480 for DefineFont3.
  double unitsPerEm = 1024;
  // Parallel: each glyph's outline (in glyph units, y down, the baseline at
  // 0), its character code, and its advance (with a layout).
  std::vector<QPainterPath> glyphs;
  std::vector<uint16_t> codes;
  std::vector<int16_t> advances;
  int ascent = 0, descent = 0, leading = 0;  // glyph units

  // The glyph of a character code; -1 when the font has none.
  int glyphOf(uint16_t code) const;
  // Indexes the codes for glyphOf; done by the readers below.
  void indexCodes();

 private:
  std::unordered_map<uint16_t, int> glyphByCode_;
};

// Parses a DefineFont body (`version` 1) or a DefineFont2/3 body (2, 3).
// False when the body is unusable; glyphs that cannot be read are empty.
bool parseFont(std::span<const uint8_t> body, int version, Font& out);

// Adds what a DefineFontInfo (`version` 1) or DefineFontInfo2 (2) body says
// to a DefineFont: its name, style and the code of each glyph.
void applyFontInfo(std::span<const uint8_t> body, int version, Font& font);

// The name a DefineFontName body gives its font; empty when unreadable.
QString fontNameOf(std::span<const uint8_t> body);

}  // namespace swf
