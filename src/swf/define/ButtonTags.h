#pragma once

// Buttons: DefineButton and DefineButton2 (with its track-as-menu flag and
// its actions per pointer or key condition), and the colour transform
// DefineButtonCxform gives a first-version button's characters.

#include <QTransform>
#include <cstdint>
#include <span>
#include <vector>

#include "swf/define/ActionTags.h"
#include "swf/read/Records.h"

namespace swf {

struct ButtonRecord {
  enum State : uint8_t { Up = 1, Over = 2, Down = 4, Hit = 8 };
  uint8_t states = 0;  // the states it shows in
  uint16_t character = 0;
  uint16_t depth = 0;
  QTransform matrix;
  ColorTransform colorTransform;
};

// When a button's actions run: transitions of the pointer (over the hit
// area or out of it, the button pressed or not) and key presses.
struct ButtonActions {
  enum Condition : uint16_t {
    IdleToOverDown = 0x8000,
    OutDownToIdle = 0x4000,
    OutDownToOverDown = 0x2000,
    OverDownToOutDown = 0x1000,
    OverDownToOverUp = 0x0800,  // released over the button: a click
    OverUpToOverDown = 0x0400,  // pressed
    OverUpToIdle = 0x0200,      // rolled out
    IdleToOverUp = 0x0100,      // rolled over
    OverDownToIdle = 0x0001,
  };
  uint16_t conditions = 0;
  uint8_t key = 0;  // a key code (1-19 for special keys, else ASCII), 0 for none
  std::vector<FrameAction> actions;
};

struct Button {
  uint16_t id = 0;
  bool trackAsMenu = false;
  std::vector<ButtonRecord> records;  // in the order given
  std::vector<ButtonActions> actions;
};

// Parses a DefineButton (`version` 1, its actions run on a click) or a
// DefineButton2 body. False when the body is unusable.
bool parseButton(std::span<const uint8_t> body, int version, Button& out);

// Gives every record of the button the colour transform of a
// DefineButtonCxform body.
void applyButtonCxform(std::span<const uint8_t> body, Button& button);

}  // namespace swf
