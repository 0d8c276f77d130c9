#pragma once

// Fonts and static text for the writer: DefineFont (with DefineFontInfo),
// DefineFont2 and DefineFont3 bodies from glyph outlines, a small font of
// block letters to make them from, and DefineText/DefineText2 bodies in the
// common and the older record layout.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SwfWriter.h"

namespace swfwriter {

struct Glyph {
  uint16_t code;
  ShapeBuilder outline;  // in glyph units, baseline at y = 0, fill index 1
  int16_t advance;       // glyph units
};

// Block letters for the codes "ILOT", the digit "0", a space, "*" and 中
// (U+4E2D), in units of `unit` per 1/1024 em (1 for DefineFont and
// DefineFont2, 20 for DefineFont3).
std::vector<Glyph> blockGlyphs(double unit = 1);

struct FontOptions {
  int version = 2;  // 1: DefineFont (codes in DefineFontInfo), 2, 3
  std::string name = "Blocks";
  bool bold = false, italic = false;
  bool layout = true;  // metrics and advances (versions 2 and 3)
  bool wideCodes = true;
};
// The body of the DefineFont tag of `options.version`.
Bytes fontBody(uint16_t id, const std::vector<Glyph>& glyphs, const FontOptions& options);
// The body of a DefineFontInfo (version 1) or DefineFontInfo2 (2).
Bytes fontInfoBody(uint16_t id, const std::vector<Glyph>& glyphs, const FontOptions& options, int infoVersion = 1);

struct TextRecord {
  std::optional<uint16_t> font;  // with its height
  uint16_t height = 0;           // twips
  std::optional<Rgba> color;
  std::optional<int16_t> x, y;
  // Glyph indices (into the font's glyphs) and advances in twips.
  std::vector<std::pair<uint32_t, int32_t>> glyphs;
};
// The body of a DefineText (version 1) or DefineText2 (2). `olderLayout`
// writes the second half of each record's glyphs as a glyph record of its
// own, without a style record (at most 127 glyphs each).
Bytes textBody(uint16_t id, const TwipsRect& bounds, const Matrix& m, const std::vector<TextRecord>& records,
               int version = 2, bool olderLayout = false);

struct EditTextOptions {
  TwipsRect bounds;
  bool wordWrap = false, multiline = false, password = false, readOnly = false, border = false, html = false,
       useOutlines = false, noSelect = false, autoSize = false;
  int fontId = -1;  // -1: none
  uint16_t height = 240;
  std::optional<Rgba> color;
  int maxLength = -1;
  bool layout = false;
  uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
  uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
  int16_t leading = 0;
  std::string variable;
  std::optional<std::string> text;  // UTF-8
};
// The body of a DefineEditText tag.
Bytes editTextBody(uint16_t id, const EditTextOptions& o);

// Defines font `id` of `version` (1 with its DefineFontInfo, 2 or 3) made
// of the block letters, named "Blocks" and the version.
void defineBlockFont(TagStream& t, uint16_t id, int version);
// Defines text field `id` over x, y, w, h px, in the outlines of font 1.
void defineOutlineField(TagStream& t, uint16_t id, int x, int y, int w, int h, EditTextOptions o);

}  // namespace swfwriter
