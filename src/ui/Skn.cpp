#include "ui/Skn.h"

#include <QMainWindow>
#include <QMenuBar>

#include "ui/SkinFile.h"
#include "ui/SkinStyle.h"

namespace ui {
namespace {

// The rules name the parts of the window they reach, so the window's name
// is written into them; these parts are named the same in every window.
const QString kWindowToken = QStringLiteral("SKINNED-WINDOW");
const QString kContentToken = QStringLiteral("SKINNED-CONTENT");
const QString kMenuToken = QStringLiteral("SKINNED-MENUBAR");

}  // namespace

bool Skn::LoadSkinFile(const QString& path) {
  const std::optional<Skin> skin = ReadSkinFile(path);
  if (!skin) return false;
  name_ = skin->name;
  palette_ = SkinPalette(*skin);
  styleSheet_ = SkinStyleSheet(*skin, kWindowToken, kContentToken, kMenuToken);
  return true;
}

QStringList Skn::ScopesOf(QWidget* window) {
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    QStringList scopes;
    if (QWidget* client = main->centralWidget(); client && !client->objectName().isEmpty()) scopes.append(client->objectName());
    if (QMenuBar* bar = main->menuBar(); bar) {
      if (bar->objectName().isEmpty()) bar->setObjectName(QStringLiteral("menuBar"));
      scopes.append(bar->objectName());
    }
    return scopes;
  }
  return {window->objectName()};
}

void Skn::ApplySkinToWindow(QWidget* window) const {
  if (!window || !holdsSkin() || window->objectName().isEmpty()) return;
  const QStringList scopes = ScopesOf(window);
  QString sheet = styleSheet_;
  sheet.replace(kWindowToken, window->objectName());
  sheet.replace(kContentToken, scopes.value(0));
  sheet.replace(kMenuToken, scopes.value(1, scopes.value(0)));
  // The sheet first: changing it puts back the palette the window had when
  // it was last styled, so the skin's palette comes after.
  window->setStyleSheet(sheet);
  window->setPalette(palette_);
}

}  // namespace ui
