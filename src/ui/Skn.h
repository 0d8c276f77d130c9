#pragma once

#include <QPalette>
#include <QString>
#include <optional>

#include "ui/SkinFile.h"
#include <QList>
#include <QStringList>

class QWidget;

namespace ui {

// The skin component of one window: loads a ".skn" file and dresses the
// window in it. Each skinned window has its own.
class Skn {
 public:
  // Reads the skin file; a later load replaces the skin held before. A file
  // that cannot be taken whole is refused and the skin held before is kept:
  // false then.
  bool LoadSkinFile(const QString& path);
  // Dresses `window` (its menu bar and the controls of its client area, or
  // the whole of a dialog) in the skin held; nothing outside that window
  // changes. Without a skin held it does nothing.
  void ApplySkinToWindow(QWidget* window) const;

  bool holdsSkin() const { return skin_.has_value(); }
  // The controls of `window` its skin's style sheet is set on.
  static QList<QWidget*> PartsOf(QWidget* window);
  // The skin's own name, from its file.
  QString skinName() const { return skin_ ? skin_->name : QString(); }

 private:
  std::optional<Skin> skin_;
  QPalette palette_;
};

}  // namespace ui
