#pragma once

#include <QPalette>
#include <QString>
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
  // Dresses `window` (its client area and menu bar, or the whole of a
  // dialog) in the skin held; nothing outside that window changes. Without
  // a skin held it does nothing.
  void ApplySkinToWindow(QWidget* window) const;

  bool holdsSkin() const { return !styleSheet_.isEmpty(); }
  // The skin's own name, from its file.
  QString skinName() const { return name_; }

  // The object names a skin reaches in `window`, as SkinStyleSheet takes them.
  static QStringList ScopesOf(QWidget* window);

 private:
  QString name_;
  QPalette palette_;
  QString styleSheet_;
  QString styledWindowName_;
};

}  // namespace ui
