/*
 * Lets the user edit a movie's text fields by keeping the keyboard focus as a Stage path to a
 * field object and finding it again on every call. That way a rebuilt stage leaves at most a stale
 * path, which yields no state. A field's TextFieldState is made on its first focus from the
 * field's initial text, and stays on the object afterwards. Every caret move or edit goes through
 * refresh, which lays the text out again and rebuilds a separate decor shape holding the selection
 * and the caret. A press focuses the topmost field and places caret and anchor together, moves
 * while selecting carry the caret only, and key either steers the caret or hands text to insert.
 */
#include "swf/play/TextInput.h"

#include <algorithm>
#include <cmath>

#include "swf/play/HitTest.h"

namespace swf {
namespace {

using Path = Stage::Path;

// Fields of one line take what was typed on one line.
// Text as a field holds it: line ends as "\r", or blanks in a one-line
// field.
QString asFieldText(QString text, const EditText& field) {
  // "\r\n" goes first so that a pair becomes one line end: "a\r\nb" gives "a\rb", where replacing
  // "\n" first would give "a\r\rb", two lines.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(u'\n', u'\r');
  // In a one-line field every line end becomes a blank, so "a\nb" becomes "a b".
  if (!field.multiline) text.replace(u'\r', u' ');
  return text;
}

// Only a field that is both read-only and unselectable ignores clicks; a read-only but selectable
// one still takes focus so that its text can be selected and copied.
bool takesClicks(const EditText& f) { return !f.readOnly || !f.noSelect; }

// The topmost field under the point that takes clicks: its path, and the
// point in its own coordinates.
Path fieldAt(const Stage& stage, QPointF point, QPointF* local = nullptr) {
  return topmostAt(stage, point, [&](const DisplayObject& o, QPointF p) {
    // Timelines and buttons are passed over before any edit text is looked up, and an object whose
    // character has no edit text is not a field.
    const EditText* f = o.timeline || o.isButton ? nullptr : stage.movie().editText(o.character);
    if (!f || !takesClicks(*f)) return false;
    // A field that sizes itself to its text is where its laid-out box is.
    const Shape* laidOut = !f->autoSize ? nullptr : o.field ? &o.field->shape : stage.movie().shape(o.character);
    const Rect& b = laidOut ? laidOut->bounds : f->bounds;
    // The edges count as inside the field.
    if (p.x() < b.xMin || p.x() > b.xMax || p.y() < b.yMin || p.y() > b.yMax) return false;
    if (local) *local = p;
    return true;
  });
}

}  // namespace

TextFieldState* TextInput::focusedState(const EditText** field) {
  // The path is resolved on every call because the stage may have put its objects together anew
  // since the focus was set.
  DisplayObject* o = focused_.empty() ? nullptr : stage_.objectAt(focused_);
  const EditText* f = o ? stage_.movie().editText(o->character) : nullptr;
  // A field that was never focused has no state yet, so it counts as having no focus here.
  if (!f || !o->field) return nullptr;
  if (field) *field = f;
  return o->field.get();
}

void TextInput::refresh(TextFieldState& state, const EditText& field) {
  // The text may have become shorter, so caret and anchor are pulled back into 0..size before the
  // stops are indexed with them.
  state.caret = std::clamp(state.caret, 0, static_cast<int>(state.text.size()));
  state.anchor = std::clamp(state.anchor, 0, static_cast<int>(state.text.size()));
  state.shape = layOutEditText(field, state.text, stage_.movie().fontSource(), &state.stops);
  // The decor is rebuilt from nothing each time, and it always gets one layer, which stays empty
  // when the field is not focused.
  state.decor = {};
  ShapeLayer& layer = state.decor.layers.emplace_back();
  if (state.focused && !state.stops.empty()) {
    // The selection, line by line, under a translucent blue.
    const int from = std::min(state.caret, state.anchor), to = std::max(state.caret, state.anchor);
    if (from < to) {
      FillStyle blue;
      blue.color = {0x33, 0x66, 0xCC, 0x70};
      layer.fills.push_back(blue);
      QPainterPath& area = layer.fillPaths.emplace_back();
      area.setFillRule(Qt::WindingFill);
      for (int i = from; i < to; ++i) {
        const TextStop& a = state.stops[i];
        const TextStop& b = state.stops[i + 1];
        // When the next stop lies on another line, a is the last character of its line, so it gets
        // a fixed width of 80 units, four of the 20-unit pixels.
        const double right = b.top == a.top ? b.x : a.x + 20 * 4;  // a line's last character
        // A rectangle is added only when it has a positive width.
        if (right > a.x) area.addRect(QRectF(a.x, a.top, right - a.x, a.bottom - a.top));
      }
    }
    // The caret: a line a pixel wide.
    FillStyle ink;
    ink.color = {0, 0, 0, 255};
    layer.fills.push_back(ink);
    const TextStop& c = state.stops[state.caret];
    // The caret is centred on its stop, spanning c.x - 10 to c.x + 10.
    layer.fillPaths.emplace_back().addRect(QRectF(c.x - 10, c.top, 20, c.bottom - c.top));
  }
  // These bounds are the union of every selection rectangle and the caret; they stay empty when
  // nothing is drawn.
  for (const QPainterPath& p : layer.fillPaths) state.decor.drawnBounds |= p.boundingRect();
  state.decor.elementCount = 16;
  // Both shapes get fresh serials on every refresh, even when only the caret moved.
  state.shape.serial = newShapeSerial();
  state.decor.serial = newShapeSerial();
}

int TextInput::stopNearest(const TextFieldState& state, QPointF local) const {
  int best = 0;
  double bestDistance = 1e300;
  for (size_t i = 0; i < state.stops.size(); ++i) {
    const TextStop& s = state.stops[i];
    // Its line first (how far above or below it), then along it.
    const double dy = local.y() < s.top ? s.top - local.y() : local.y() > s.bottom ? local.y() - s.bottom : 0;
    // Weighting the line distance by 1e6 lets any vertical gap outweigh any horizontal one. A stop
    // 300 units along on the point's own line scores 300, while a stop right above it but 5 units
    // off scores 5e6. On ties the earlier stop wins, and with no stops the result is 0.
    const double d = dy * 1e6 + std::abs(local.x() - s.x);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool TextInput::setFocus(const Path& path) {
  // Clicking the field that already has focus changes nothing here; pressed still moves the caret.
  if (path == focused_) return false;
  bool changed = false;
  const EditText* field = nullptr;
  // The field losing focus is redrawn without its caret and selection.
  if (TextFieldState* old = focusedState(&field)) {
    old->focused = false;
    refresh(*old, *field);
    changed = true;
  }
  focused_ = path;
  DisplayObject* o = path.empty() ? nullptr : stage_.objectAt(path);
  field = o ? stage_.movie().editText(o->character) : nullptr;
  // A path that leads to no object or to a non-field clears the focus, and the result then only
  // tells whether the old field was redrawn.
  if (!field) {
    focused_.clear();
    return changed;
  }
  // The state is made once, from the initial text in field form, and it keeps any edits after the
  // focus moves elsewhere.
  if (!o->field) {
    o->field = std::make_shared<TextFieldState>();
    o->field->text = asFieldText(field->initialText, *field);
  }
  o->field->focused = true;
  refresh(*o->field, *field);
  return true;
}

bool TextInput::pressed(QPointF stagePoint) {
  QPointF local;
  const Path path = fieldAt(stage_, stagePoint, &local);
  // A press outside every field drops the focus.
  if (path.empty()) return setFocus({});
  bool changed = setFocus(path);
  const EditText* field = nullptr;
  TextFieldState* state = focusedState(&field);
  if (!state) return changed;
  // The anchor stays at the pressed stop while moved drags the caret away from it.
  state->caret = state->anchor = stopNearest(*state, local);
  selecting_ = true;
  refresh(*state, *field);
  return true;
}

bool TextInput::moved(QPointF stagePoint) {
  if (!selecting_) return false;
  const EditText* field = nullptr;
  TextFieldState* state = focusedState(&field);
  DisplayObject* o = stage_.objectAt(focused_);
  if (!state || !o) return false;
  // The point in the field's coordinates: through every matrix above it.
  QTransform toStage;
  const DisplayObject* at = nullptr;
  Path prefix;
  // Each prefix of the path names one object from the root down. Qt applies the left operand
  // first, so the innermost object's matrix acts first and toStage maps field coordinates to the
  // stage.
  for (const uint16_t depth : focused_) {
    prefix.push_back(depth);
    at = stage_.objectAt(prefix);
    if (!at) return false;
    toStage = at->matrix * toStage;
  }
  // A degenerate matrix, such as one with zero scale, cannot be inverted, so the drag is ignored.
  if (!toStage.isInvertible()) return false;
  const int caret = stopNearest(*state, toStage.inverted().map(stagePoint));
  // No redraw happens while the pointer stays nearest the same stop.
  if (caret == state->caret) return false;
  state->caret = caret;
  refresh(*state, *field);
  return true;
}

bool TextInput::released() {
  selecting_ = false;
  return false;
}

QString TextInput::selectedText() const {
  const EditText* field = nullptr;
  // focusedState exists only in a non-const form; its result is only read here.
  const TextFieldState* state = const_cast<TextInput*>(this)->focusedState(&field);
  if (!state || field->password) return {};
  const int from = std::min(state->caret, state->anchor), to = std::max(state->caret, state->anchor);
  QString text = state->text.mid(from, to - from);
  // Line ends go back to "\n" for the caller.
  text.replace(u'\r', u'\n');
  return text;
}

bool TextInput::insert(const QString& typed) {
  const EditText* field = nullptr;
  TextFieldState* state = focusedState(&field);
  if (!state || field->readOnly) return false;
  QString text = asFieldText(typed, *field);
  text.remove(QChar(0));
  const int from = std::min(state->caret, state->anchor), to = std::max(state->caret, state->anchor);
  if (field->maxLength >= 0) {
    // The room is the limit minus what remains once the selection is gone: with maxLength 10, text
    // of 8 and 2 selected, room is 4. Text already over the limit gives a negative room, which is
    // clamped to 0.
    const int room = field->maxLength - static_cast<int>(state->text.size() - (to - from));
    text.truncate(std::max(0, room));
  }
  // Empty text with a selection still goes on and deletes that selection, which is how Backspace
  // and Delete remove characters.
  if (text.isEmpty() && from == to) return false;
  state->text.replace(from, to - from, text);
  // The caret ends after the inserted text, with the selection collapsed.
  state->caret = state->anchor = from + static_cast<int>(text.size());
  refresh(*state, *field);
  return true;
}

bool TextInput::key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
  const EditText* field = nullptr;
  TextFieldState* state = focusedState(&field);
  if (!state) return false;
  const bool shift = modifiers & Qt::ShiftModifier, control = modifiers & Qt::ControlModifier;
  const int size = static_cast<int>(state->text.size());
  // Without Shift the anchor follows the caret; with Shift it stays put and the selection grows.
  auto moveTo = [&](int caret) {
    state->caret = std::clamp(caret, 0, size);
    if (!shift) state->anchor = state->caret;
    refresh(*state, *field);
    return true;
  };
  auto lineStep = [&](int direction) {
    // Stops on the caret's own line or on the wrong side are skipped; the nearest line wins, then
    // the nearest x. With no line that way, best stays the caret and the field is still redrawn.
    const TextStop& here = state->stops[state->caret];
    int best = state->caret;
    double bestDistance = 1e300;
    for (size_t i = 0; i < state->stops.size(); ++i) {
      const TextStop& s = state->stops[i];
      if (direction < 0 ? s.top >= here.top : s.top <= here.top) continue;
      const double d = std::abs(s.top - here.top) * 1e6 + std::abs(s.x - here.x);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    return moveTo(best);
  };
  const bool selection = state->caret != state->anchor;
  switch (qtKey) {
    // Without Shift, a selection collapses to its start instead of the caret moving one place.
    case Qt::Key_Left: return moveTo(!shift && selection ? std::min(state->caret, state->anchor) : state->caret - 1);
    case Qt::Key_Right: return moveTo(!shift && selection ? std::max(state->caret, state->anchor) : state->caret + 1);
    case Qt::Key_Home: return moveTo(0);
    case Qt::Key_End: return moveTo(size);
    case Qt::Key_Up: return lineStep(-1);
    case Qt::Key_Down: return lineStep(1);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      if (field->readOnly) return false;
      if (!selection) {
        if (qtKey == Qt::Key_Backspace ? state->caret == 0 : state->caret == size) return false;
        // With no selection, one character next to the caret is selected so that insert({})
        // deletes it. A caret at 3 with Backspace sets the anchor to 2, which removes character 2.
        state->anchor = state->caret + (qtKey == Qt::Key_Backspace ? -1 : 1);
      }
      return insert({});
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A one-line field ignores Return and Enter, and reports no change.
      return field->multiline && insert(QStringLiteral("\r"));
    case Qt::Key_A:
      if (control) {
        state->anchor = 0;
        state->caret = size;
        refresh(*state, *field);
        return true;
      }
      break;
    default: break;
  }
  // Other keys, and A without Control, are typed as their text. Control chords other than Ctrl+A,
  // empty text and non-printable characters do nothing.
  if (control || text.isEmpty() || !text[0].isPrint()) return false;
  return insert(text);
}

void TextInput::forgetFocus() {
  // This redraws the field losing focus, if it is still on the stage.
  setFocus({});
  selecting_ = false;
}

bool TextInput::overField(QPointF stagePoint) const {
  // This uses the same hit test that pressed uses.
  return !fieldAt(stage_, stagePoint).empty();
}

}  // namespace swf
