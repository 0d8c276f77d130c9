/*
 * Holds a window's skin, shared and immutable, and hands it to the installed program style, which
 * does the dressing.
 */
#include "ui/Skn.h"

#include <QWidget>

#include "ui/SkinnedStyle.h"

namespace ui {

bool Skn::LoadSkinFile(const QString& path) {
  std::optional<Skin> skin = ReadSkinFile(path);
  if (!skin) return false;
  skin_ = std::make_shared<const Skin>(std::move(*skin));
  return true;
}

void Skn::ApplySkinToWindow(QWidget* window) const {
  if (!window || !skin_) return;
  SkinnedStyle::Installed()->dress(window, skin_);
}

}  // namespace ui
