#pragma once

// DefineEditText: a text field, its bounds, its text as it starts (plain, or
// the HTML subset movies use), its font (embedded outlines, or a font of
// the system's by name), colour, alignment, margins and the switches that
// make it a multi-line, wrapping, password or input field.

#include <QString>
#include <cstdint>
#include <span>

#include "swf/read/Records.h"

namespace swf {

struct EditText {
  enum Align : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };
  uint16_t id = 0;
  Rect bounds;
  bool wordWrap = false, multiline = false, password = false, readOnly = false;
  bool border = false, html = false, useOutlines = false, noSelect = false, autoSize = false;
  uint16_t fontId = 0;  // 0: none given
  QString fontClass;
  uint16_t height = 240;  // twips: 12 px unless the tag says
  Rgba color{0, 0, 0, 255};
  int maxLength = -1;  // -1: no limit
  uint8_t align = Left;
  uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
  int16_t leading = 0;
  QString variableName;
  QString initialText;
};

// Parses a DefineEditText body. False when the body is unusable.
bool parseEditText(std::span<const uint8_t> body, EditText& out);

// Text from a movie: UTF-8 when the bytes are, else GB18030 (movies before
// version 6 kept the author's code page; Chinese ones GBK).
QString movieText(const std::string& bytes);

}  // namespace swf
