#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <span>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

struct MenuEntry {
  const char* name;
  const char* caption;
};

// One item of the main window's menu tree. Items of an array (the skins)
// share a name and carry their index from 1; other items have index 0.
struct MenuItemEntry {
  const char* menu;     // name of the top-level menu
  const char* name;     // "" for a separator
  const char* caption;  // with "&" before the access key
  const char* shortcut; // "" for none
  int index = 0;
  bool enabled = true;
};

std::span<const MenuEntry> Menus();
std::span<const MenuItemEntry> MenuItems();

// Builds the menu bar from the tables; every click reaches `onClick` with the
// item's name and index. Item and menu objects are named after the tables
// (skin items "mmskn_1" to "mmskn_13") so they can be found by name.
class MenuTree {
 public:
  using Handler = std::function<void(const QString& name, int index)>;

  void build(QMenuBar* bar, Handler onClick);
  QAction* item(const QString& name, int index = 0) const;
  QMenu* menu(const QString& name) const;

 private:
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
};

QString MenuItemObjectName(const char* name, int index);

}  // namespace ui
