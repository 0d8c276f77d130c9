/*
 * Reads font tags into Font. DefineFont bodies give glyph outlines only, and DefineFont2/3 bodies
 * add the name, style and codes, plus metrics and advances when the font has a layout.
 * DefineFontInfo bodies fill in codes and style for an earlier DefineFont. Each glyph's bytes pass
 * through readShapeEdges and buildOutlines with a single fill style. Both public readers end with
 * indexCodes, so glyphOf sees the codes as they were last written.
 */
#include "swf/define/FontTags.h"

#include <algorithm>

#include "swf/Limits.h"
#include "swf/define/EdgeModel.h"
#include "swf/define/EditTextTags.h"
#include "swf/define/ShapeTags.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"

namespace swf {

namespace {

// A glyph's SHAPE record: index widths, then edges that have the glyph's one
// fill on a side.
QPainterPath readGlyph(std::span<const uint8_t> data) {
  ByteReader in(data);
  uint32_t fillBits, lineBits;
  // A record too short for its two 4-bit index widths gives an empty path.
  if (!in.readUBits(4, fillBits) || !in.readUBits(4, lineBits)) return {};
  std::vector<Edge> edges;
  readShapeEdges(in, fillBits, lineBits, edges);
  ShapeLayer layer;
  // One fill style for the glyph's edges to name, so the outline, if the edges make one, is
  // fillPaths[0].
  layer.fills.resize(1);
  buildOutlines(layer, edges);
  return layer.fillPaths.empty() ? QPainterPath() : layer.fillPaths[0];
}

// Font names: NUL-terminated within their length, text as movies keep it.
QString nameOf(std::span<const uint8_t> bytes) {
  std::string s(bytes.begin(), bytes.end());
  // Bytes after the first NUL are dropped. Without a NUL, the whole span is the name.
  if (const size_t nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
  return movieText(s);
}

}  // namespace

int Font::glyphOf(uint16_t code) const {
  const auto it = glyphByCode_.find(code);
  return it == glyphByCode_.end() ? -1 : it->second;
}

void Font::indexCodes() {
  // Cleared first, so codes rewritten by applyFontInfo replace the index that parseFont built.
  glyphByCode_.clear();
  // The first glyph of a code holds.
  for (size_t i = 0; i < codes.size(); ++i) glyphByCode_.try_emplace(codes[i], static_cast<int>(i));
}

// The fields of a DefineFont or DefineFont2/3 body.
static bool parseFontBody(std::span<const uint8_t> body, int version, Font& out) {
  ByteReader in(body);
  out = {};
  if (!in.readU16(out.id)) return false;
  // DefineFont glyph offsets count from here, the first byte after the id.
  const size_t tableAt = in.position();
  if (version < 2) {
    // The first offset says how many there are.
    uint16_t first;
    if (!in.readU16(first)) return true;  // a font without glyphs
    // The first glyph starts right after the offset table, so its offset divided by two is the
    // glyph count, capped by what the body can still hold. For example, first = 8 gives four
    // glyphs: offset 8 and three more.
    const size_t count = std::min<size_t>(first / 2, in.remaining() / 2 + 1);
    std::vector<size_t> offsets{first};
    for (size_t i = 1; i < count; ++i) {
      uint16_t o;
      if (!in.readU16(o)) break;
      offsets.push_back(o);
    }
    // The last glyph runs to the end of the body, measured from the start of the table.
    const size_t tableEnd = body.size() - tableAt;
    for (size_t i = 0; i < offsets.size(); ++i) {
      const size_t from = offsets[i], to = i + 1 < offsets.size() ? offsets[i + 1] : tableEnd;
      // An offset out of order or past the end gives that glyph an empty path instead of failing
      // the font.
      out.glyphs.push_back(from < to && to <= tableEnd ? readGlyph(body.subspan(tableAt + from, to - from))
                                                       : QPainterPath());
    }
    // Codes stay 0 until a DefineFontInfo body supplies them.
    out.codes.assign(out.glyphs.size(), 0);
    return true;
  }
  uint8_t flags, language, nameLength;
  std::span<const uint8_t> name;
  uint16_t count;
  if (!in.readU8(flags) || !in.readU8(language) || !in.readU8(nameLength) || !in.readBytes(nameLength, name) ||
      !in.readU16(count)) {
    return false;
  }
  out.name = nameOf(name);
  const bool hasLayout = flags & 0x80;
  const bool wideOffsets = flags & 0x08, wideCodes = flags & 0x04;
  out.italic = flags & 0x02;
  out.bold = flags & 0x01;
  // Chosen by the tag version alone, not by any flag.
  out.unitsPerEm = version >= 3 ? 20480 : 1024;
  // Glyph offsets and the code-table offset count from the start of the offset table.
  const size_t offsetsAt = in.position();
  auto readOffset = [&](size_t& o) {
    if (wideOffsets) {
      uint32_t v;
      if (!in.readU32(v)) return false;
      o = v;
    } else {
      uint16_t v;
      if (!in.readU16(v)) return false;
      o = v;
    }
    return true;
  };
  std::vector<size_t> offsets(count);
  size_t codeTable = 0;
  for (size_t& o : offsets) {
    if (!readOffset(o)) return false;
  }
  // The code-table offset follows the glyph offsets and also marks where the last glyph's bytes
  // end.
  if (!readOffset(codeTable)) return false;
  const std::span<const uint8_t> table = body.subspan(offsetsAt);
  out.glyphs.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t from = offsets[i], to = i + 1 < count ? offsets[i + 1] : codeTable;
    out.glyphs.push_back(from < to && to <= table.size() ? readGlyph(table.subspan(from, to - from)) : QPainterPath());
  }
  out.codes.assign(count, 0);
  // From here on, a short body still counts as read. Codes not reached stay 0, and the layout is
  // skipped.
  if (codeTable > table.size() || !in.seek(offsetsAt + codeTable)) return true;
  for (uint16_t& code : out.codes) {
    uint8_t narrow;
    if (wideCodes ? !in.readU16(code) : !in.readU8(narrow)) return true;
    if (!wideCodes) code = narrow;
  }
  if (!hasLayout) return true;
  uint16_t ascent, descent;
  int16_t leading;
  // Metrics are read only after every code was read. A cut advance table leaves the remaining
  // advances at 0.
  if (!in.readU16(ascent) || !in.readU16(descent) || !in.readS16(leading)) return true;
  out.ascent = ascent;
  out.descent = descent;
  out.leading = leading;
  out.advances.assign(count, 0);
  for (int16_t& a : out.advances) {
    if (!in.readS16(a)) break;
  }
  // Bounds and kerning follow; the engine lays text out by advances alone.
  return true;
}

// The fields of a DefineFontInfo body.
static void readFontInfo(std::span<const uint8_t> body, int version, Font& font) {
  ByteReader in(body);
  uint16_t id;
  uint8_t nameLength, flags, language;
  std::span<const uint8_t> name;
  if (!in.readU16(id) || !in.readU8(nameLength) || !in.readBytes(nameLength, name) || !in.readU8(flags)) return;
  if (version >= 2 && !in.readU8(language)) return;
  font.name = nameOf(name);
  font.italic = flags & 0x04;
  font.bold = flags & 0x02;
  const bool wideCodes = flags & 0x01;
  for (uint16_t& code : font.codes) {
    uint8_t narrow;
    if (wideCodes ? !in.readU16(code) : !in.readU8(narrow)) return;
    if (!wideCodes) code = narrow;
  }
}

QString fontNameOf(std::span<const uint8_t> body) {
  ByteReader in(body);
  uint16_t id;
  std::string name;
  if (!in.readU16(id) || !readString(in, name)) return {};
  return movieText(name);
}

bool parseFont(std::span<const uint8_t> body, int version, Font& out) {
  const bool read = parseFontBody(body, version, out);
  out.indexCodes();
  return read;
}

void applyFontInfo(std::span<const uint8_t> body, int version, Font& font) {
  readFontInfo(body, version, font);
  font.indexCodes();
}

}  // namespace swf
