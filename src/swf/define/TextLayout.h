#pragma once

// Lays a text field's text out into a shape: lines broken at spaces (and
// between CJK characters) when the field wraps, aligned, indented and
// spaced as its paragraphs say, inside a two-pixel gutter, cut at the
// field's bounds; glyphs from the field's embedded font when it uses
// outlines, else from the installed font closest to the name (the standard
// "_sans", "_serif" and "_typewriter" to the system's sans, serif and
// monospaced), with the system's fallback for characters it lacks. Fields
// with a border get a white background and a black hairline frame.

#include <QString>
#include <functional>

#include "swf/define/EditTextTags.h"
#include "swf/define/FontTags.h"
#include "swf/define/Shape.h"

namespace swf {

struct FontSource {
  std::function<const Font*(uint16_t id)> byId;
  // An embedded font of that name with outlines; null when none.
  std::function<const Font*(const QString& name)> byName;
};

// Where a caret stands before a character of a field's text, in the
// field's coordinates.
struct TextStop {
  double x = 0, top = 0, bottom = 0;
};

// The field showing `text` (HTML when the field says so). For plain text,
// `stops` (when given) receives a stop before each character and one after
// the last; characters not shown share the stop after the last one shown.
Shape layOutEditText(const EditText& field, const QString& text, const FontSource& fonts,
                     std::vector<TextStop>* stops = nullptr);

}  // namespace swf
