/*
 * Turns pointer moves, presses, releases and keys into the button states and actions of a Stage.
 * Each pointer event first shows any queued states. Then track compares the button now under the
 * pointer with over_ (the last one under it) and held_ (the pressed one) to pick a transition.
 * show sets a state through the stage, or queues it in pending_ while the stage has no work left,
 * and fire runs the actions whose condition bits match.
 */
#include "swf/play/ButtonInput.h"

#include <Qt>

#include "swf/Limits.h"
#include "swf/play/HitTest.h"

namespace swf {
namespace {

using Path = Stage::Path;

// Null when the path no longer leads to a button, so callers skip stale paths.
const Button* buttonOf(const Stage& stage, const Path& path) {
  const DisplayObject* o = stage.objectAt(path);
  return o && o->isButton ? stage.movie().button(o->character) : nullptr;
}

// Every button on the stage, with the path to it.
void collectButtons(const std::vector<DisplayObject>& list, Path& path, std::vector<Path>& out, int nesting) {
  if (nesting > limits::kMaxNesting) return;
  for (const DisplayObject& o : list) {
    path.push_back(o.depth);
    if (o.isButton) out.push_back(path);
    // Into sprites, and into what a button shows, which may hold buttons too.
    if (o.timeline || o.isButton) collectButtons(o.children, path, out, nesting + 1);
    path.pop_back();
  }
}

}  // namespace

bool ButtonInput::show(const Path& button, uint8_t state) {
  // What was wished for this button before is overtaken.
  std::erase_if(pending_, [&](const auto& p) { return p.first == button; });
  if (!stage_.budgetMet()) return stage_.setButtonState(button, state);
  const DisplayObject* o = stage_.objectAt(button);
  if (!o || !o->isButton || o->buttonState == state) return false;
  // No work left to place the state's pictures: shown when there is again.
  // The newest wishes matter most.
  if (pending_.size() >= limits::kMaxPendingButtonStates) pending_.erase(pending_.begin());
  pending_.emplace_back(button, state);
  return false;
}

bool ButtonInput::showPending() {
  bool changed = false;
  while (!pending_.empty() && !stage_.budgetMet()) {
    const auto [button, state] = pending_.front();
    pending_.erase(pending_.begin());
    // The call stays before `|| changed` so that it runs even once something has changed; every
    // `|| changed` in this file keeps that order.
    changed = stage_.setButtonState(button, state) || changed;
  }
  return changed;
}

bool ButtonInput::fire(const Path& button, uint16_t condition) {
  // Buttons are kept for good once read: the definition outlives what the
  // actions build.
  const Button* b = buttonOf(stage_, button);
  if (!b) return false;
  bool changed = false;
  for (const ButtonActions& a : b->actions) {
    // conditions is a bit set, so every entry whose bits include this transition runs, in the
    // order the button lists them.
    if (a.conditions & condition) changed = stage_.runButtonActions(button, a.actions) || changed;
  }
  return changed;
}

bool ButtonInput::enter(const Path& target) {
  bool changed = false;
  // Leaving the old button gives Up and OverUpToIdle, then entering the new one gives Over and
  // IdleToOverUp; an empty path is the pointer over no button.
  if (!over_.empty()) {
    changed = show(over_, ButtonRecord::Up);
    changed = fire(over_, ButtonActions::OverUpToIdle) || changed;
  }
  over_ = target;
  if (!over_.empty()) {
    changed = show(over_, ButtonRecord::Over) || changed;
    changed = fire(over_, ButtonActions::IdleToOverUp) || changed;
  }
  return changed;
}

bool ButtonInput::moved(QPointF stagePoint) {
  const bool shown = showPending();
  return track(stagePoint) || shown;
}

bool ButtonInput::track(QPointF stagePoint) {
  last_ = stagePoint;
  known_ = true;
  const Path target = buttonAt(stage_, stagePoint);
  if (!down_) {
    // The same button, or one placed anew where it was: lit again, once.
    if (target == over_) return !over_.empty() && show(over_, ButtonRecord::Over);
    return enter(target);
  }
  const Path before = over_;
  over_ = target;
  // While the pointer is down, only the held button changes state; with none held (pressed over
  // nothing) or the pointer still on the same path, nothing happens.
  if (held_.empty() || target == before) return false;
  bool changed = false;
  if (target == held_) {
    changed = show(held_, ButtonRecord::Down);
    return fire(held_, ButtonActions::OutDownToOverDown) || changed;
  }
  const Button* next = target.empty() ? nullptr : buttonOf(stage_, target);
  if (next && next->trackAsMenu) {
    // A menu: the press moves on to the button now under the pointer.
    changed = show(held_, ButtonRecord::Up);
    changed = fire(held_, ButtonActions::OverDownToIdle) || changed;
    held_ = target;
    changed = show(held_, ButtonRecord::Down) || changed;
    return fire(held_, ButtonActions::IdleToOverDown) || changed;
  }
  // Dragged off the held button onto anything but a menu: Up and OverDownToOutDown, only on the
  // move that leaves it; later moves elsewhere change nothing.
  if (before == held_) {
    changed = show(held_, ButtonRecord::Up);
    changed = fire(held_, ButtonActions::OverDownToOutDown) || changed;
  }
  return changed;
}

bool ButtonInput::pressed(QPointF stagePoint) {
  bool changed = moved(stagePoint);
  down_ = true;
  if (over_.empty()) return changed;
  held_ = over_;
  changed = show(held_, ButtonRecord::Down) || changed;
  return fire(held_, ButtonActions::OverUpToOverDown) || changed;
}

bool ButtonInput::released(QPointF stagePoint) {
  bool changed = moved(stagePoint);
  down_ = false;
  if (!held_.empty() && over_ == held_) {
    const Path clicked = held_;
    held_.clear();
    changed = show(clicked, ButtonRecord::Over) || changed;
    return fire(clicked, ButtonActions::OverDownToOverUp) || changed;
  }
  if (!held_.empty()) {
    changed = show(held_, ButtonRecord::Up) || changed;
    changed = fire(held_, ButtonActions::OutDownToIdle) || changed;
    held_.clear();
  }
  // Whatever is under the pointer now was not lit while it was held.
  over_.clear();
  // With over_ empty, this second move enters whatever lies under the pointer, so it is lit as on
  // a roll-over.
  return moved(stagePoint) || changed;
}

bool ButtonInput::left() {
  // The pointer is moved to a point far off the stage, then known_ is cleared so refresh does
  // nothing until the pointer is seen again.
  const bool changed = moved(QPointF(-1e7, -1e7));
  known_ = false;
  return changed;
}

bool ButtonInput::refresh() { return known_ && !down_ && moved(last_); }

bool ButtonInput::key(uint8_t code) {
  if (code == 0) return false;
  std::vector<Path> buttons;
  Path path;
  // Paths are gathered first and each is looked up again before its actions run, as earlier
  // actions may change the list; a path that no longer leads to a button is skipped.
  collectButtons(stage_.displayList(), path, buttons, 0);
  bool changed = false;
  for (const Path& p : buttons) {
    const Button* b = buttonOf(stage_, p);
    if (!b) continue;
    for (const ButtonActions& a : b->actions) {
      if (a.key == code) changed = stage_.runButtonActions(p, a.actions) || changed;
    }
  }
  return changed;
}

void ButtonInput::seeked() {
  pending_.clear();  // every button is set afresh
  std::vector<Path> buttons;
  Path path;
  collectButtons(stage_.displayList(), path, buttons, 0);
  for (const Path& p : buttons) show(p, ButtonRecord::Up);
  over_.clear();
  held_.clear();
  // With the pointer unknown or down, nothing is lit, and held_ is already cleared, so a press
  // begun before the seek ends without a click.
  if (!known_ || down_) return;
  over_ = buttonAt(stage_, last_);
  if (!over_.empty()) show(over_, ButtonRecord::Over);
}

uint8_t buttonKeyCode(int qtKey, const QString& text) {
  switch (qtKey) {
    case Qt::Key_Left: return 1;
    case Qt::Key_Right: return 2;
    case Qt::Key_Home: return 3;
    case Qt::Key_End: return 4;
    case Qt::Key_Insert: return 5;
    case Qt::Key_Delete: return 6;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Up: return 14;
    case Qt::Key_Down: return 15;
    case Qt::Key_PageUp: return 16;
    case Qt::Key_PageDown: return 17;
    case Qt::Key_Tab: return 18;
    case Qt::Key_Escape: return 19;
    default: break;
  }
  if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) return static_cast<uint8_t>(text[0].unicode());
  return 0;
}

}  // namespace swf
