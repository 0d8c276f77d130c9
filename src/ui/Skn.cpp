#include "ui/Skn.h"

#include <QMainWindow>
#include <QMenuBar>

#include "ui/SkinFile.h"
#include "ui/SkinStyle.h"

namespace ui {

bool Skn::LoadSkinFile(const QString& path) {
  std::optional<Skin> skin = ReadSkinFile(path);
  if (!skin) return false;
  palette_ = SkinPalette(*skin);
  skin_ = std::move(skin);
  return true;
}

// What a skin's style sheet is set on: a main window's menu bar and its
// client area, or the whole of a dialog. The window itself is left to the
// palette, so that dialogs that belong to it, windows of their own, keep
// the desktop's look. Each part reads its sheet once, so the fewer the
// parts, the sooner the window is dressed.
QList<QWidget*> Skn::PartsOf(QWidget* window) {
  auto* main = qobject_cast<QMainWindow*>(window);
  if (!main) return {window};
  QList<QWidget*> parts{main->menuBar()};
  if (QWidget* client = main->centralWidget()) parts.append(client);
  return parts;
}

void Skn::ApplySkinToWindow(QWidget* window) const {
  if (!window || !holdsSkin() || window->objectName().isEmpty()) return;
  const QString sheet = SkinStyleSheet(*skin_, window->objectName());
  // Sheets first: changing a control's sheet puts back the palette it had
  // when it was last styled, so the skin's palette comes after.
  for (QWidget* part : PartsOf(window)) {
    part->setStyleSheet(qobject_cast<QMenuBar*>(part) ? SkinStyleSheet(*skin_, window->objectName(), SheetPart::MenuBar)
                                                      : sheet);
  }
  window->setPalette(palette_);
}

}  // namespace ui
