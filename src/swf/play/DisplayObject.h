#pragma once

// One object on the stage: a shape, a sprite, a button, or the main
// timeline itself, which is a timeline object like any sprite, at the root.

#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/define/DisplayTags.h"
#include "swf/define/Shape.h"
#include "swf/define/TextLayout.h"
#include "swf/define/TimelineDefinition.h"
#include "swf/read/Records.h"

namespace swf {

// A text field's own text once a person has clicked into it, and how it
// shows: laid out, with the selection and the caret.
struct TextFieldState {
  QString text;
  int caret = 0, anchor = 0;  // the selection runs between them
  bool focused = false;
  Shape shape;  // the text as laid out
  Shape decor;  // the selection and the caret, drawn over it
  std::vector<TextStop> stops;
};

struct DisplayObject {
  uint16_t depth = 0;
  uint16_t character = 0;
  QTransform matrix;
  ColorTransform colorTransform;
  uint16_t ratio = 0;
  uint16_t clipDepth = 0;  // non-zero: a mask for the depths above it up to this one
  uint8_t blendMode = 0;
  bool visible = true;
  bool survivor = false;  // only while a jump back rebuilds the list
  ObjectName name;
  FilterList filters;
  int64_t placedAtStep = 0;     // new objects do not advance in the step that placed them
  int birthFrame = 0;           // the frame of the parent's timeline that placed it
  uint16_t birthCharacter = 0;  // the character it was placed with
  int characterFrame = 0;       // the frame that gave it its current character

  // Buttons: the state shown (ButtonRecord::Up, Over or Down), whose
  // characters are the children.
  bool isButton = false;
  uint8_t buttonState = 0;
  // Text fields a person has clicked into; null before (the field shows its
  // character's text). Shared by the copies seek snapshots keep.
  std::shared_ptr<TextFieldState> field;

  // Timelines only (sprites and the main timeline): their definition, the
  // frame on show, whether it runs, and their children by depth.
  const TimelineDefinition* timeline = nullptr;
  int frame = 0;
  bool playing = true;
  std::vector<DisplayObject> children;
};

}  // namespace swf
