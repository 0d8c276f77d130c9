#pragma once

// Typing into a movie's text fields: a click puts the keyboard in the
// field under the pointer (and the caret at the nearest character), a drag
// selects; keys insert and delete (within the field's length limit, lines
// only in multi-line fields), move the caret (Shift selects), and Ctrl+A
// selects everything. Read-only fields select and copy only. The clipboard
// is the caller's: it asks for the selection and inserts what is pasted.

#include <QPointF>
#include <QString>
#include <Qt>

#include "swf/play/Stage.h"

namespace swf {

class TextInput {
 public:
  explicit TextInput(Stage& stage) : stage_(stage) {}

  // Each returns true when the picture may have changed.
  bool pressed(QPointF stagePoint);
  bool moved(QPointF stagePoint);  // drags select while the pointer is down
  bool released();
  bool key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);
  // Replaces the selection with `text`, as typing it would.
  bool insert(const QString& text);

  bool hasFocus() const { return !focused_.empty(); }
  // The selected text; empty in a password field.
  QString selectedText() const;
  // Whether a field that takes clicks lies under the point.
  bool overField(QPointF stagePoint) const;
  // Forgets the focus, when the stage was put together anew (a seek).
  void forgetFocus();

 private:
  TextFieldState* focusedState(const EditText** field = nullptr);
  // Lays the field out again and draws its selection and caret.
  void refresh(TextFieldState& state, const EditText& field);
  int stopNearest(const TextFieldState& state, QPointF local) const;
  bool setFocus(const Stage::Path& path);

  Stage& stage_;
  Stage::Path focused_;
  bool selecting_ = false;
};

}  // namespace swf
