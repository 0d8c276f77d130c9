/*
 * Parses static text records into runs of glyphs and turns those runs into a shape of glyph
 * outlines. parseStaticText carries one TextRun of current style across all the records and copies
 * it into the run of each glyph record. buildStaticText looks up each run's font by id and scales
 * and places each glyph's outline into a fill path. It starts a new fill when the colour changes,
 * then maps every path through the text matrix.
 */
#include "swf/define/TextTags.h"

#include "swf/Limits.h"
#include "swf/define/ShapeTags.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"

namespace swf {

bool parseStaticText(std::span<const uint8_t> body, int version, StaticText& out) {
  ByteReader in(body);
  out = {};
  Rect bounds;
  uint8_t glyphBits, advanceBits;
  // Index and advance widths above 32 bits are refused, because the values they are read into hold
  // 32 bits.
  if (!in.readU16(out.id) || !readRect(in, bounds) || !readMatrix(in, out.matrix) || !in.readU8(glyphBits) ||
      !in.readU8(advanceBits) || glyphBits > 32 || advanceBits > 32) {
    return false;
  }
  TextRun style;  // what the last style record set
  size_t glyphs = 0;
  for (;;) {
    uint8_t head;
    if (!in.readU8(head) || head == 0) break;
    // For a glyph record the low seven bits are the glyph count; a style record replaces it with
    // the count byte read after the style fields.
    uint8_t count = head & 0x7F;
    if (head & 0x80) {
      int16_t offset;
      if ((head & 0x08) && !in.readU16(style.font)) break;
      if ((head & 0x04) && !(version >= 2 ? readRgba(in, style.color) : readRgb(in, style.color))) break;
      if (head & 0x01) {
        if (!in.readS16(offset)) break;
        style.x = offset;
      }
      if (head & 0x02) {
        if (!in.readS16(offset)) break;
        style.y = offset;
      }
      uint16_t height;
      if ((head & 0x08) && in.readU16(height)) style.height = height;
      // The common layout: the count follows. (In the older one a glyph
      // record follows, whose head is the same byte for under 128 glyphs.)
      if (!in.readU8(count)) break;
      if (count == 0) continue;
    }
    TextRun run = style;
    run.glyphs.reserve(count);
    for (int i = 0; i < count; ++i) {
      uint32_t index;
      int32_t advance;
      if (!in.readUBits(glyphBits, index) || !in.readSBits(advanceBits, advance)) break;
      run.glyphs.push_back({index, advance});
      // The pen position carries over, so a later run with no x offset starts where this one
      // ended: x 100 with advances 200 and 300 gives the next run x 600.
      style.x += advance;
    }
    glyphs += run.glyphs.size();
    out.runs.push_back(std::move(run));
    // The total glyph count across runs is capped at limits::kMaxShapeRecords; the runs read so
    // far are kept.
    if (glyphs >= limits::kMaxShapeRecords) break;
  }
  return true;
}

Shape buildStaticText(const StaticText& text, const std::function<const Font*(uint16_t)>& fontOf) {
  Shape shape;
  shape.id = text.id;
  ShapeLayer& layer = shape.layers.emplace_back();
  QPainterPath* path = nullptr;
  for (const TextRun& run : text.runs) {
    const Font* font = fontOf(run.font);
    if (!font) continue;
    // A fill for each change of colour, drawn in order.
    if (!path || !(layer.fills.back().color == run.color)) {
      FillStyle fill;
      fill.color = run.color;
      layer.fills.push_back(fill);
      path = &layer.fillPaths.emplace_back();
    }
    // Glyph outlines are in font units: a 240-twip run of a font with 1024 units per em scales
    // them by 240/1024.
    const double scale = run.height / font->unitsPerEm;
    double x = run.x;
    for (const TextRun::Glyph& g : run.glyphs) {
      if (g.index < font->glyphs.size() && !font->glyphs[g.index].isEmpty()) {
        path->addPath(QTransform(scale, 0, 0, scale, x, run.y).map(font->glyphs[g.index]));
      }
      x += g.advance;
    }
  }
  for (QPainterPath& p : layer.fillPaths) {
    // The matrix is applied only after all glyphs are placed, so drawnBounds is measured in the
    // character's space.
    p = text.matrix.map(p);
    shape.drawnBounds |= p.boundingRect();
  }
  countElements(shape);
  return shape;
}

}  // namespace swf
