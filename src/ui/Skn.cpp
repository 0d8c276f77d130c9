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

// What a skin's style sheet is set on: a main window's menu bar and the
// controls of its client area, except those marked as never shown (property
// "skinned" false); the window itself is left to the palette. A style sheet
// costs time for every control inside what it is set on, and a palette
// costs nothing to change. A dialog is one part. Dialogs that belong to the
// window are windows of their own and outside every part: they keep the
// desktop's look.
QList<QWidget*> Skn::PartsOf(QWidget* window) {
  auto* main = qobject_cast<QMainWindow*>(window);
  if (!main) return {window};
  QList<QWidget*> parts{main->menuBar()};
  if (QWidget* client = main->centralWidget()) {
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QVariant skinned = child->property("skinned");
      if (!child->isWindow() && (!skinned.isValid() || skinned.toBool())) parts.append(child);
    }
  }
  return parts;
}

void Skn::ApplySkinToWindow(QWidget* window) const {
  if (!window || !holdsSkin() || window->objectName().isEmpty()) return;
  const QString sheet = SkinStyleSheet(*skin_, window->objectName());
  // Sheets first: changing a control's sheet puts back the palette it had
  // when it was last styled, so the skin's palette comes after.
  for (QWidget* part : PartsOf(window)) part->setStyleSheet(sheet);
  window->setPalette(palette_);
}

}  // namespace ui
