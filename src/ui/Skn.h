#pragma once

#include <QString>
#include <memory>

#include "ui/SkinFile.h"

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
  // Dresses `window` and everything in it (its menus too) in the skin
  // held, until it is dressed again; nothing outside that window changes.
  // Without a skin held it does nothing.
  void ApplySkinToWindow(QWidget* window) const;

  bool holdsSkin() const { return skin_ != nullptr; }
  // The skin's own name, from its file.
  QString skinName() const { return skin_ ? skin_->name : QString(); }

 private:
  // Shared with the windows dressed in it: a later load leaves them as
  // they are.
  std::shared_ptr<const Skin> skin_;
};

}  // namespace ui
