/*
 * Builds the bodies of font, static text and text-field tags, plus helpers that append them to a
 * TagStream. blockGlyphs draws each glyph through ShapeBuilder, mostly with the polygon helper.
 * fontBody encodes those outlines with encodeGlyph and places them behind an offset table.
 * textBody packs glyph indices and advances with BitWriter at widths measured over all records.
 * defineBlockFont and defineOutlineField choose tag codes and options, then call the body
 * builders.
 */
#include "TextData.h"

#include <algorithm>
#include <cmath>

namespace swfwriter {
namespace {

// A polygon with the fill on its right (drawn clockwise on screen).
void polygon(ShapeBuilder& s, const std::vector<std::pair<double, double>>& points, double unit, bool hole = false) {
  // Coordinates are scaled and rounded to the nearest unit; for example, 80 at unit 20 becomes
  // 1600.
  auto at = [&](double v) { return static_cast<int32_t>(std::lround(v * unit)); };
  // For a hole the fill sides swap, so the inside (right of each clockwise edge) is left empty and
  // the surrounding fill stays on the left.
  s.setFill0(hole ? 1 : 0);
  s.setFill1(hole ? 0 : 1);
  s.moveTo(at(points[0].first), at(points[0].second));
  // The loop runs one past the last point, so i % size returns to points[0] and closes the
  // outline; four points give four lineTo calls.
  for (size_t i = 1; i <= points.size(); ++i) {
    const auto& p = points[i % points.size()];
    s.lineTo(at(p.first), at(p.second));
  }
}

// Corners go top-left, top-right, bottom-right, bottom-left, which is clockwise on screen because
// y grows downwards.
std::vector<std::pair<double, double>> box(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

}  // namespace

std::vector<Glyph> blockGlyphs(double unit) {
  std::vector<Glyph> glyphs;
  // The advance is scaled and rounded like the coordinates; 'I' at unit 20 gets 360 * 20 = 7200.
  auto add = [&](uint16_t code, int16_t advance, auto draw) {
    Glyph g{code, {}, static_cast<int16_t>(std::lround(advance * unit))};
    draw(g.outline);
    glyphs.push_back(std::move(g));
  };
  // Glyphs use 1/1024 em units with negative y above the baseline, so a 700-unit capital spans y
  // -700 to 0.
  add('I', 360, [&](ShapeBuilder& s) { polygon(s, box(80, -700, 200, 700), unit); });
  add('L', 560, [&](ShapeBuilder& s) {
    polygon(s, {{80, -700}, {280, -700}, {280, -200}, {500, -200}, {500, 0}, {80, 0}}, unit);
  });
  add('O', 700, [&](ShapeBuilder& s) {
    polygon(s, box(60, -700, 580, 700), unit);
    polygon(s, box(240, -520, 220, 340), unit, true);
  });
  add('T', 640, [&](ShapeBuilder& s) {
    polygon(s, {{20, -700}, {620, -700}, {620, -520}, {420, -520}, {420, 0}, {220, 0}, {220, -520}, {20, -520}}, unit);
  });
  add('0', 600, [&](ShapeBuilder& s) {
    // A rounded digit: curves around, a straight hole.
    auto at = [&](double v) { return static_cast<int32_t>(std::lround(v * unit)); };
    s.setFill0(0);
    s.setFill1(1);
    // Four quadratic curves run clockwise from the top centre through the right, bottom and left
    // midpoints, with control points at the corners of the 40..560 by -720..0 box.
    s.moveTo(at(300), at(-720));
    s.curveTo(at(560), at(-720), at(560), at(-360));
    s.curveTo(at(560), at(0), at(300), at(0));
    s.curveTo(at(40), at(0), at(40), at(-360));
    s.curveTo(at(40), at(-720), at(300), at(-720));
    polygon(s, box(240, -560, 120, 400), unit, true);
  });
  // The space has an empty outline and only contributes its advance.
  add(' ', 300, [](ShapeBuilder&) {});
  add('*', 600, [&](ShapeBuilder& s) { polygon(s, box(200, -500, 200, 200), unit); });
  // An outer box with a hole, plus one bar above it and one below; the upper bar ends at y -620,
  // where the outer box begins.
  add(0x4E2D, 1024, [&](ShapeBuilder& s) {
    polygon(s, box(100, -620, 824, 440), unit);
    polygon(s, box(260, -480, 504, 160), unit, true);
    polygon(s, box(432, -860, 160, 240), unit);
    polygon(s, box(432, -180, 160, 300), unit);
  });
  return glyphs;
}

Bytes fontBody(uint16_t id, const std::vector<Glyph>& glyphs, const FontOptions& o) {
  Bytes body;
  putU16(body, id);
  std::vector<Bytes> shapes;
  for (const Glyph& g : glyphs) shapes.push_back(g.outline.encodeGlyph());
  // DefineFont 1 stores one 16-bit offset per glyph, counted from the table's start, and no codes.
  // For shapes of 10 and 12 bytes the offsets are 4 and 14.
  if (o.version < 2) {
    size_t offset = shapes.size() * 2;
    for (const Bytes& s : shapes) {
      putU16(body, static_cast<uint16_t>(offset));
      offset += s.size();
    }
    for (const Bytes& s : shapes) body.insert(body.end(), s.begin(), s.end());
    return body;
  }
  // Offsets are written as 16-bit values, so the 0x08 flag stays clear.
  const bool wideOffsets = false;
  putU8(body, static_cast<uint8_t>((o.layout ? 0x80 : 0) | (wideOffsets ? 0x08 : 0) | (o.wideCodes ? 0x04 : 0) |
                                   (o.italic ? 0x02 : 0) | (o.bold ? 0x01 : 0)));
  putU8(body, 0);  // language
  putU8(body, static_cast<uint8_t>(o.name.size()));
  body.insert(body.end(), o.name.begin(), o.name.end());
  putU16(body, static_cast<uint16_t>(glyphs.size()));
  // The table holds one extra entry, the offset of the code table, so the first shape starts at
  // (glyphs + 1) * 2; the nine block glyphs give 20.
  size_t offset = (shapes.size() + 1) * 2;
  for (const Bytes& s : shapes) {
    putU16(body, static_cast<uint16_t>(offset));
    offset += s.size();
  }
  putU16(body, static_cast<uint16_t>(offset));  // the code table
  for (const Bytes& s : shapes) body.insert(body.end(), s.begin(), s.end());
  for (const Glyph& g : glyphs) {
    if (o.wideCodes) {
      putU16(body, g.code);
    } else {
      putU8(body, static_cast<uint8_t>(g.code));
    }
  }
  if (o.layout) {
    // DefineFont3 measures in twentieths, matching its glyph outlines, so ascent 880 becomes
    // 17600.
    const double unit = o.version >= 3 ? 20 : 1;
    putU16(body, static_cast<uint16_t>(std::lround(880 * unit)));  // ascent
    putU16(body, static_cast<uint16_t>(std::lround(220 * unit)));  // descent
    putU16(body, 0);                                              // leading
    for (const Glyph& g : glyphs) putU16(body, static_cast<uint16_t>(g.advance));
    // Each glyph gets an empty bounds rectangle.
    for (size_t i = 0; i < glyphs.size(); ++i) putRect(body, {});
    putU16(body, 0);  // no kerning
  }
  return body;
}

Bytes fontInfoBody(uint16_t id, const std::vector<Glyph>& glyphs, const FontOptions& o, int infoVersion) {
  Bytes body;
  putU16(body, id);
  putU8(body, static_cast<uint8_t>(o.name.size()));
  body.insert(body.end(), o.name.begin(), o.name.end());
  // DefineFontInfo places its flags differently from DefineFont2: italic 0x04, bold 0x02, wide
  // codes 0x01.
  putU8(body, static_cast<uint8_t>((o.italic ? 0x04 : 0) | (o.bold ? 0x02 : 0) | (o.wideCodes ? 0x01 : 0)));
  if (infoVersion >= 2) putU8(body, 1);  // language: Latin
  for (const Glyph& g : glyphs) {
    if (o.wideCodes) {
      putU16(body, g.code);
    } else {
      putU8(body, static_cast<uint8_t>(g.code));
    }
  }
  return body;
}

Bytes textBody(uint16_t id, const TwipsRect& bounds, const Matrix& m, const std::vector<TextRecord>& records,
               int version, bool olderLayout) {
  Bytes body;
  putU16(body, id);
  putRect(body, bounds);
  putMatrix(body, m);
  // A single width for indices and a single width for advances serve every record; they are sized
  // from the largest index and the largest absolute advance, with both maxima starting at 1.
  uint32_t maxGlyph = 1;
  int32_t maxAdvance = 1;
  for (const TextRecord& r : records) {
    for (const auto& [glyph, advance] : r.glyphs) {
      maxGlyph = std::max(maxGlyph, glyph);
      maxAdvance = std::max(maxAdvance, std::abs(advance));
    }
  }
  const int glyphBits = BitWriter::bitsForUnsigned(maxGlyph), advanceBits = BitWriter::bitsForSigned(maxAdvance);
  putU8(body, static_cast<uint8_t>(glyphBits));
  putU8(body, static_cast<uint8_t>(advanceBits));
  for (const TextRecord& r : records) {
    // 0x80 marks a style record; 0x08 font, 0x04 colour, 0x02 y and 0x01 x announce the fields
    // that follow, written in the order font, colour, x, y, height.
    putU8(body, static_cast<uint8_t>(0x80 | (r.font ? 0x08 : 0) | (r.color ? 0x04 : 0) | (r.y ? 0x02 : 0) |
                                     (r.x ? 0x01 : 0)));
    if (r.font) putU16(body, *r.font);
    if (r.color) {
      body.insert(body.end(), {r.color->r, r.color->g, r.color->b});
      // Only DefineText2 colours include alpha.
      if (version >= 2) body.push_back(r.color->a);
    }
    if (r.x) putU16(body, static_cast<uint16_t>(*r.x));
    if (r.y) putU16(body, static_cast<uint16_t>(*r.y));
    if (r.font) putU16(body, r.height);
    auto putGlyphs = [&](size_t from, size_t to) {
      putU8(body, static_cast<uint8_t>(to - from));
      BitWriter w;
      for (size_t i = from; i < to; ++i) {
        w.ub(r.glyphs[i].first, glyphBits);
        w.sb(r.glyphs[i].second, advanceBits);
      }
      const Bytes& packed = w.bytes();
      body.insert(body.end(), packed.begin(), packed.end());
    };
    // The older layout: the glyphs in records of their own, whose head is
    // a 7-bit count; here the first half right after the style, as both
    // layouts read it, then the rest without a style record.
    const size_t split = olderLayout ? r.glyphs.size() / 2 : r.glyphs.size();
    putGlyphs(0, split);
    // An empty glyph list still writes one record with a count of 0.
    if (split < r.glyphs.size()) putGlyphs(split, r.glyphs.size());
  }
  // A zero byte ends the record list.
  putU8(body, 0);
  return body;
}

Bytes editTextBody(uint16_t id, const EditTextOptions& o) {
  Bytes body;
  putU16(body, id);
  putRect(body, o.bounds);
  putU8(body, static_cast<uint8_t>((o.text ? 0x80 : 0) | (o.wordWrap ? 0x40 : 0) | (o.multiline ? 0x20 : 0) |
                                   (o.password ? 0x10 : 0) | (o.readOnly ? 0x08 : 0) | (o.color ? 0x04 : 0) |
                                   (o.maxLength >= 0 ? 0x02 : 0) | (o.fontId >= 0 ? 0x01 : 0)));
  putU8(body, static_cast<uint8_t>((o.autoSize ? 0x40 : 0) | (o.layout ? 0x20 : 0) | (o.noSelect ? 0x10 : 0) | (o.border ? 0x08 : 0) |
                                   (o.html ? 0x02 : 0) | (o.useOutlines ? 0x01 : 0)));
  if (o.fontId >= 0) {
    putU16(body, static_cast<uint16_t>(o.fontId));
    putU16(body, o.height);
  }
  // Text-field colours always include alpha.
  if (o.color) body.insert(body.end(), {o.color->r, o.color->g, o.color->b, o.color->a});
  if (o.maxLength >= 0) putU16(body, static_cast<uint16_t>(o.maxLength));
  if (o.layout) {
    putU8(body, o.align);
    putU16(body, o.leftMargin);
    putU16(body, o.rightMargin);
    putU16(body, o.indent);
    putU16(body, static_cast<uint16_t>(o.leading));
  }
  // The variable name is always written; an empty name leaves just the NUL.
  putString(body, o.variable);
  if (o.text) putString(body, *o.text);
  return body;
}

// Versions 1 and 2 use unit 1 and version 3 uses 20, matching the metric scale in fontBody.
void defineBlockFont(TagStream& t, uint16_t id, int version) {
  FontOptions o;
  o.version = version;
  o.name = "Blocks" + std::to_string(version);
  const std::vector<Glyph> glyphs = blockGlyphs(version >= 3 ? 20 : 1);
  // Tag codes 10, 48 and 75 are DefineFont, DefineFont2 and DefineFont3, always in the long header
  // form.
  t.tag(version == 1 ? 10 : version == 2 ? 48 : 75, fontBody(id, glyphs, o), true);
  // Only version 1 needs DefineFontInfo (code 13) to supply its character codes.
  if (version == 1) t.tag(13, fontInfoBody(id, glyphs, o), true);
}

void defineOutlineField(TagStream& t, uint16_t id, int x, int y, int w, int h, EditTextOptions o) {
  constexpr int32_t kPx = 20;
  // Pixels become twips; x 10 and w 100 give xMin 200 and xMax 2200.
  o.bounds = {x * kPx, (x + w) * kPx, y * kPx, (y + h) * kPx};
  o.fontId = 1;
  o.useOutlines = true;
  t.tag(37, editTextBody(id, o), true);
}

}  // namespace swfwriter
