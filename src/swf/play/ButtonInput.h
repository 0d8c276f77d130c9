#pragma once

// The pointer and the keyboard on a stage's buttons: which button the
// pointer is over and which one is held down, the state each shows, and the
// actions their transitions run.
//
//   over a button          up -> over      (roll over)
//   pressed on it          over -> down    (press)
//   released on it         down -> over    (release: a click)
//   dragged off, back on   down -> up -> down
//   released off it        up              (release outside)
//
// While a track-as-menu button is held, moving onto another one hands the
// press over to it, as a menu bar does.

#include <QPointF>
#include <cstdint>
#include <utility>
#include <vector>

#include "swf/play/Stage.h"

namespace swf {

class ButtonInput {
 public:
  explicit ButtonInput(Stage& stage) : stage_(stage) {}

  // Each returns true when the picture may have changed.
  bool moved(QPointF stagePoint);
  bool pressed(QPointF stagePoint);
  bool released(QPointF stagePoint);
  // A key in the format's codes (1-19 for the special keys, else ASCII):
  // runs the actions of every button on the stage that waits for it.
  bool key(uint8_t code);
  // The pointer went away: no button is under it, and none is looked for
  // after the stage changes until it comes back.
  bool left();
  // Looks again at where the pointer last was, after the stage changed.
  bool refresh();

  bool overButton() const { return !over_.empty(); }
  // Button states that wait for work to show them, and showing them while
  // there is work (each returns true when the picture may have changed).
  bool hasPending() const { return !pending_.empty(); }
  bool showPending();
  // After a seek, which shows a frame as playing up to it does: every button
  // shows its up state but the one the pointer rests on, which is lit. A
  // button lit before the seek may still be on the stage, or come back from
  // a snapshot. No actions run: a seek runs none.
  void seeked();

 private:
  // Shows `button` in `state`, or once there is work again to place the
  // state's pictures. True when it changed now.
  bool show(const Stage::Path& button, uint8_t state);

  // Follows the pointer to `stagePoint` (see moved).
  bool track(QPointF stagePoint);
  // Runs the button's actions for `condition`.
  bool fire(const Stage::Path& button, uint16_t condition);
  bool enter(const Stage::Path& target);

  Stage& stage_;
  Stage::Path over_;     // the button under the pointer
  Stage::Path held_;     // the button pressed, while the pointer is down
  bool down_ = false;
  bool known_ = false;   // whether the pointer has been seen
  QPointF last_;
  std::vector<std::pair<Stage::Path, uint8_t>> pending_;  // states waiting for work, oldest first
};

// The format's key code of a Qt key (and its text); 0 for a key buttons
// cannot wait for.
uint8_t buttonKeyCode(int qtKey, const QString& text);

}  // namespace swf
