#pragma once

// The text of a field as styled paragraphs: plain text split at its line
// breaks, or the HTML subset movies use: <p align>, <br>, <font face size
// color>, <b>, <i>, <u>, <a href>, with the five named entities and
// numeric ones. Unknown tags are passed over, their text kept.

#include <QString>
#include <cstdint>
#include <vector>

#include "swf/read/Records.h"

namespace swf {

struct TextStyle {
  QString face;         // a font by name; empty: the field's own
  uint16_t fontId = 0;  // the field's font, while no face is asked for
  double size = 240;    // twips
  Rgba color;
  bool bold = false, italic = false, underline = false;
  QString url;
  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  QString text;
  TextStyle style;
  int start = -1;  // plain text: where it starts in the text; HTML: -1
};

struct TextParagraph {
  uint8_t align = 0;  // EditText::Align
  std::vector<TextSpan> spans;
  int start = -1;  // plain text: where it starts in the text; HTML: -1
};

// Plain text: a paragraph per line ("\r", "\n" or "\r\n").
std::vector<TextParagraph> plainParagraphs(const QString& text, const TextStyle& style, uint8_t align);
// The HTML subset, starting from `base`.
std::vector<TextParagraph> htmlParagraphs(const QString& html, const TextStyle& base, uint8_t align);

}  // namespace swf
