#include "swf/define/TextLayout.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "swf/define/HtmlText.h"
#include "swf/define/ShapeTags.h"

namespace swf {
namespace {

constexpr double kGutter = 40;  // twips between the bounds and the text
// Characters a field lays out at most; a hostile one stops there.
constexpr int kMaxCharacters = 100'000;

bool breaksAround(QChar c) { return c.unicode() >= 0x2E80 && c.unicode() < 0xFFF0; }

// System fonts come from the font database of a GUI application; a program
// without one (a command-line tool) shows only embedded outlines.
bool systemFontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// How one style draws: an embedded font's outlines, or a system font.
struct Face {
  TextStyle style;  // what it draws
  const Font* embedded = nullptr;
  QFont device;
  std::unique_ptr<QFontMetricsF> metrics;
  double ascent = 0, descent = 0;
  bool absent = false;  // neither outlines nor system fonts

  double advance(QChar c) const {
    if (absent) return 0;
    if (!embedded) return metrics->horizontalAdvance(c);
    const int g = embedded->glyphOf(c.unicode());
    const double scale = style.size / embedded->unitsPerEm;
    if (g < 0) return 0;
    if (g < static_cast<int>(embedded->advances.size())) return embedded->advances[g] * scale;
    return (embedded->glyphs[g].boundingRect().right() + embedded->unitsPerEm / 20) * scale;
  }
};

QFont deviceFont(const QString& name, double size, bool bold, bool italic) {
  QFont f;
  if (name == QLatin1String("_sans") || name.isEmpty()) {
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
  } else if (name == QLatin1String("_serif")) {
    f.setFamily(QStringLiteral("Serif"));
    f.setStyleHint(QFont::Serif);
  } else if (name == QLatin1String("_typewriter")) {
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
  } else {
    f.setFamily(name);
  }
  // In twips: the outlines come out at the field's own scale.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setBold(bold);
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);  // advances are summed character by character
  return f;
}

struct Placed {
  QChar c;
  const Face* face;  // one per style
  double x;
  int index;  // in the text; -1 for HTML
};

struct Line {
  std::vector<Placed> chars;
  int start = -1;  // plain text: the paragraph's start, for an empty line
  double width = 0, ascent = 0, descent = 0;
  uint8_t align = 0;
  double indent = 0;
  bool endsParagraph = false;  // the last line of its paragraph: never justified
};

// The field's box in whole twips, held inside what a Rect holds.
Rect twipsRect(const QRectF& box) {
  constexpr double kMost = std::numeric_limits<int32_t>::max(), kLeast = std::numeric_limits<int32_t>::min();
  auto whole = [&](double v) { return static_cast<int32_t>(std::clamp(std::round(v), kLeast, kMost)); };
  return {whole(box.left()), whole(box.right()), whole(box.top()), whole(box.bottom())};
}

// How far a line's text reaches: trailing spaces take no room.
double usedWidth(const Line& line) {
  double used = line.width;
  for (auto it = line.chars.rbegin(); it != line.chars.rend() && it->c.isSpace(); ++it) used = it->x;
  return used;
}

// A field that sizes itself to its text: as tall as its lines and, unless
// it wraps them, as wide as its widest, spaces included (the caret after
// them stays in the box). Its left edge stays where it is, as the format's
// one switch asks; the lines keep their alignment inside it.
QRectF sizedToText(const EditText& field, QRectF box, const std::vector<Line>& lines, bool wraps) {
  double height = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    height += lines[i].ascent + lines[i].descent + (i + 1 < lines.size() ? field.leading : 0);
  }
  box.setHeight(std::max(0.0, height) + 2 * kGutter);
  if (wraps) return box;
  double widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.indent + line.width);
  box.setWidth(widest + 2 * kGutter + field.leftMargin + field.rightMargin);
  return box;
}

}  // namespace

Shape layOutEditText(const EditText& field, const QString& text, const FontSource& fonts,
                     std::vector<TextStop>* stops) {
  Shape shape;
  shape.id = field.id;
  ShapeLayer& layer = shape.layers.emplace_back();
  QRectF bounds = QRectF(field.bounds.xMin, field.bounds.yMin, field.bounds.width(), field.bounds.height()).normalized();

  const Font* fieldFont = field.fontId ? fonts.byId(field.fontId) : nullptr;
  TextStyle base;
  base.fontId = field.fontId;
  base.face = fieldFont ? fieldFont->name : field.fontClass;
  base.size = field.height;
  base.color = field.color;
  base.bold = fieldFont && fieldFont->bold;
  base.italic = fieldFont && fieldFont->italic;
  std::vector<TextParagraph> paragraphs =
      field.html ? htmlParagraphs(text, base, field.align) : plainParagraphs(text, base, field.align);
  if (field.password) {
    for (TextParagraph& p : paragraphs) {
      for (TextSpan& s : p.spans) s.text.fill(u'*');
    }
  }

  // One face per style met.
  std::vector<std::unique_ptr<Face>> faces;
  auto faceOf = [&](const TextStyle& s) -> const Face* {
    for (const auto& f : faces) {
      if (f->style == s) return f.get();
    }
    auto face = std::make_unique<Face>();
    face->style = s;
    const Font* embedded = s.fontId ? fonts.byId(s.fontId) : nullptr;
    if (!embedded && field.useOutlines && !s.face.isEmpty()) embedded = fonts.byName(s.face);
    if (field.useOutlines && embedded && !embedded->glyphs.empty()) {
      face->embedded = embedded;
      const double scale = s.size / embedded->unitsPerEm;
      face->ascent = embedded->ascent ? embedded->ascent * scale : s.size * 0.8;
      face->descent = embedded->descent ? embedded->descent * scale : s.size * 0.2;
    } else if (systemFontsAvailable()) {
      face->device = deviceFont(embedded ? embedded->name : s.face, s.size, s.bold, s.italic);
      face->metrics = std::make_unique<QFontMetricsF>(face->device);
      face->ascent = face->metrics->ascent();
      face->descent = face->metrics->descent();
    } else {
      face->ascent = s.size * 0.8;  // no font database: the text is left out
      face->descent = s.size * 0.2;
      face->absent = true;
    }
    faces.push_back(std::move(face));
    return faces.back().get();
  };

  // Single-line fields run their paragraphs together, unwrapped.
  if (!field.multiline && paragraphs.size() > 1) {
    for (size_t i = 1; i < paragraphs.size(); ++i) {
      for (TextSpan& s : paragraphs[i].spans) paragraphs[0].spans.push_back(std::move(s));
    }
    paragraphs.resize(1);
  }
  const bool wraps = field.wordWrap && field.multiline;
  double width = std::max(0.0, bounds.width() - 2 * kGutter - field.leftMargin - field.rightMargin);
  std::vector<Line> lines;
  int characters = 0;
  for (const TextParagraph& p : paragraphs) {
    Line line;
    line.align = p.align;
    line.indent = field.indent;
    line.start = p.start;
    // Where the current line may break: after a space, around CJK.
    auto startLine = [&] { lines.push_back(std::move(line)); line = Line{}; line.align = p.align; };
    for (const TextSpan& span : p.spans) {
      const Face* face = faceOf(span.style);
      for (int k = 0; k < span.text.size(); ++k) {
        const QChar c = span.text[k];
        const int index = span.start >= 0 ? span.start + k : -1;
        if (++characters > kMaxCharacters) break;
        const double advance = face->advance(c);
        if (wraps && !line.chars.empty() && line.indent + line.width + advance > width && !c.isSpace()) {
          // Back to the last break in the line; the rest moves down.
          size_t cut = line.chars.size();
          while (cut > 0 && !line.chars[cut - 1].c.isSpace() && !breaksAround(line.chars[cut - 1].c) &&
                 !breaksAround(c)) {
            --cut;
          }
          if (cut == 0) cut = line.chars.size();  // one word wider than the field
          std::vector<Placed> rest(line.chars.begin() + static_cast<long>(cut), line.chars.end());
          line.chars.resize(cut);
          startLine();
          line.indent = 0;
          for (Placed& r : rest) {
            r.x = line.width;
            line.width += r.face->advance(r.c);
            line.chars.push_back(r);
          }
        }
        line.chars.push_back({c, face, line.width, index});
        line.width += advance;
      }
    }
    line.endsParagraph = true;
    lines.push_back(std::move(line));
  }

  for (Line& line : lines) {
    for (const Placed& p : line.chars) {
      line.ascent = std::max(line.ascent, p.face->ascent);
      line.descent = std::max(line.descent, p.face->descent);
    }
    if (line.chars.empty()) {
      const Face* face = faceOf(base);
      line.ascent = face->ascent;
      line.descent = face->descent;
    }
  }
  if (field.autoSize) {
    bounds = sizedToText(field, bounds, lines, wraps);
    width = std::max(0.0, bounds.width() - 2 * kGutter - field.leftMargin - field.rightMargin);
  }
  shape.bounds = twipsRect(bounds);
  if (field.border) {
    FillStyle white;
    white.color = {255, 255, 255, 255};
    layer.fills.push_back(white);
    layer.fillPaths.emplace_back().addRect(bounds);
    LineStyle frame;
    frame.width = 0;  // a hairline
    frame.color = {0, 0, 0, 255};
    layer.lines.push_back(frame);
    layer.linePaths.emplace_back().addRect(bounds);
  }

  // Outlines, a fill per change of colour; underlines a fill of their own.
  QPainterPath* path = nullptr;
  Rgba pathColor;
  auto fillFor = [&](Rgba color, bool own) -> QPainterPath& {
    if (!path || own || !(pathColor == color)) {
      FillStyle fill;
      fill.color = color;
      layer.fills.push_back(fill);
      path = &layer.fillPaths.emplace_back();
      pathColor = color;
    }
    QPainterPath& p = *path;
    if (own) path = nullptr;
    return p;
  };
  double top = bounds.top() + kGutter;
  const size_t textFillsFrom = layer.fills.size();
  std::vector<bool> stopSet;
  if (stops) {
    stops->assign(text.size() + 1, {bounds.left() + kGutter + field.leftMargin + field.indent, top, top + field.height});
    stopSet.assign(text.size() + 1, false);
  }
  auto setStop = [&](int index, TextStop stop) {
    if (!stops || index < 0 || index >= static_cast<int>(stops->size())) return;
    (*stops)[index] = stop;
    stopSet[index] = true;
  };
  for (Line& line : lines) {
    if (top > bounds.bottom()) break;  // below the field: not shown
    // Trailing spaces take no room when aligning, but in a box sized to
    // them, where they come last.
    const double used = field.autoSize && !wraps ? line.width : usedWidth(line);
    if (line.align == EditText::Justify && !line.endsParagraph) {
      // The room left goes into the spaces between the words.
      size_t last = line.chars.size();
      while (last > 0 && line.chars[last - 1].c.isSpace()) --last;
      size_t spaces = 0;
      for (size_t k = 0; k < last; ++k) spaces += line.chars[k].c.isSpace() ? 1 : 0;
      const double room = width - line.indent - used;
      if (spaces > 0 && room > 0) {
        size_t seen = 0;
        for (size_t k = 0; k < last; ++k) {
          line.chars[k].x += room * static_cast<double>(seen) / static_cast<double>(spaces);
          if (line.chars[k].c.isSpace()) ++seen;
        }
        for (size_t k = last; k < line.chars.size(); ++k) line.chars[k].x += room;
        line.width += room;
      }
    }
    double x = bounds.left() + kGutter + field.leftMargin + line.indent;
    if (line.align == EditText::Right) x += std::max(0.0, width - line.indent - used);
    if (line.align == EditText::Center) x += std::max(0.0, width - line.indent - used) / 2;
    const double baseline = top + line.ascent;
    // Caret stops: each character's left edge, and its right edge for
    // what follows it, unless a later character (the next line's) says.
    const double bottom = top + line.ascent + line.descent;
    if (line.chars.empty()) setStop(line.start, {x, top, bottom});
    for (size_t k = 0; k < line.chars.size(); ++k) {
      const Placed& p = line.chars[k];
      if (p.index < 0) continue;
      setStop(p.index, {x + p.x, top, bottom});
      setStop(p.index + 1, {k + 1 < line.chars.size() ? x + line.chars[k + 1].x : x + line.width, top, bottom});
    }
    for (size_t i = 0; i < line.chars.size();) {
      // A run of one style.
      size_t end = i;
      QString run;
      // Characters that start past the field's right edge are not shown.
      while (end < line.chars.size() && line.chars[end].face == line.chars[i].face &&
             x + line.chars[end].x < bounds.right()) {
        run += line.chars[end++].c;
      }
      if (end == i) break;
      const Placed& first = line.chars[i];
      const TextStyle& style = first.face->style;
      const double runX = x + first.x;
      QPainterPath& out = fillFor(style.color, false);
      if (first.face->embedded) {
        const Font& font = *first.face->embedded;
        const double scale = style.size / font.unitsPerEm;
        for (size_t k = i; k < end; ++k) {
          const int g = font.glyphOf(line.chars[k].c.unicode());
          if (g >= 0) out.addPath(QTransform(scale, 0, 0, scale, x + line.chars[k].x, baseline).map(font.glyphs[g]));
        }
      } else if (!first.face->absent) {
        out.addText(QPointF(runX, baseline), first.face->device, run);
      }
      if (style.underline) {
        const double runEnd = end < line.chars.size() ? x + line.chars[end].x : x + line.width;
        fillFor(style.color, true).addRect(QRectF(runX, baseline + style.size / 12, runEnd - runX,
                                              std::max(20.0, style.size / 16)));
      }
      i = end;
    }
    top += line.ascent + line.descent + field.leading;
  }
  // Characters not shown (past the bounds) take the stop before them.
  for (size_t i = 1; i < stopSet.size(); ++i) {
    if (!stopSet[i]) (*stops)[i] = (*stops)[i - 1];
  }
  // What reaches past the field is cut at its bounds.
  for (size_t i = textFillsFrom; i < layer.fillPaths.size(); ++i) {
    QPainterPath& p = layer.fillPaths[i];
    if (!p.isEmpty() && !bounds.contains(p.boundingRect())) {
      QPainterPath box;
      box.addRect(bounds);
      p = p.intersected(box);
    }
  }
  for (const QPainterPath& p : layer.fillPaths) shape.drawnBounds |= p.boundingRect();
  for (const QPainterPath& p : layer.linePaths) shape.drawnBounds |= p.boundingRect().adjusted(-20, -20, 20, 20);
  countElements(shape);
  return shape;
}

}  // namespace swf
