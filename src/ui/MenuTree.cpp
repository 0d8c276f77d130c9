/*
 * Turns two constant tables into the main window's menu bar. kMenus gives the top-level menus in
 * bar order, and kItems gives each item under the menu it names, in display order. build must run
 * before item or menu can find anything: both look objects up in hashes keyed by object name. An
 * item's object name is its table name, or name_index when its index is positive. Every click
 * calls one handler with the item's table name and index.
 */
#include "ui/MenuTree.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace ui {
namespace {

// The order here is the order of the menus on the bar. menus_ is keyed by these names, so kItems
// rows refer to them exactly as written.
constexpr MenuEntry kMenus[] = {
    {"mnuFile", "文件"}, {"munView", "查看"}, {"mnuEdit", "控制"},
    {"mnuTools", "工具"}, {"mmskins", "界面"}, {"mnuHelp", "帮助"},
};

// A row with an empty name becomes a separator. A positive index (the skins, 1 to 13) makes the
// action checkable and adds "_index" to its object name. A row's disabled flag is applied when the
// action is built.
constexpr MenuItemEntry kItems[] = {
    {"mnuFile", "mnuFileOpen", "打开(&O)...", "Ctrl+O"},
    {"mnuFile", "mnuFileSave", "保存(&S)", "Ctrl+S"},
    {"mnuFile", "mnuFileClose", "关闭(&C)", ""},
    {"mnuFile", "", "-", ""},  // mmsss
    {"mnuFile", "mmexit", "退出(&X)", ""},

    {"munView", "mm1b", "100%", ""},
    {"munView", "mmshowall", "显示全部", ""},
    {"munView", "mmzoomout", "缩小", ""},
    {"munView", "munZoomin", "放大", ""},

    {"mnuEdit", "mnuplay", "播放(&P)", "Ctrl+P"},
    {"mnuEdit", "mmstop", "停止", ""},
    {"mnuEdit", "mmrewind", "重放", ""},
    {"mnuEdit", "", "-", ""},  // mnuEditBar0
    {"mnuEdit", "mnufull", "全屏(&U)", ""},

    {"mnuTools", "mnulocalfolder", "设置本地文件夹", ""},
    {"mnuTools", "mmbgcolor", "设置背景色", "", 0, false},
    {"mnuTools", "mnuOpenlocalfolder", "打开本地文件夹", ""},

    {"mmskins", "mmskn", "B-Studio", "", 1},
    {"mmskins", "mmskn", "chizh", "", 2},
    {"mmskins", "mmskn", "galaxy", "", 3},
    {"mmskins", "mmskn", "green", "", 4},
    {"mmskins", "mmskn", "Mac", "", 5},
    {"mmskins", "mmskn", "Media", "", 6},
    {"mmskins", "mmskn", "metallic", "", 7},
    {"mmskins", "mmskn", "Paper", "", 8},
    {"mmskins", "mmskn", "plasmoid", "", 9},
    {"mmskins", "mmskn", "TopSecret", "", 10},
    {"mmskins", "mmskn", "Web-II", "", 11},
    {"mmskins", "mmskn", "winaqua", "", 12},
    {"mmskins", "mmskn", "Zhelezo", "", 13},
    {"mmskins", "mmopenskn", "打开界面", ""},

    {"mnuHelp", "mnuHelpAbout", "关于(&A) ", ""},
};

}  // namespace

std::span<const MenuEntry> Menus() { return kMenus; }
std::span<const MenuItemEntry> MenuItems() { return kItems; }

QString MenuItemObjectName(const char* name, int index) {
  const QString base = QLatin1String(name);
  // Example: ("mmskn", 3) gives "mmskn_3", while ("mnuplay", 0) gives "mnuplay".
  return index > 0 ? base + QLatin1Char('_') + QString::number(index) : base;
}

void MenuTree::build(QMenuBar* bar, Handler onClick) {
  for (const MenuEntry& m : kMenus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
    menu->setObjectName(QLatin1String(m.name));
    menus_.insert(menu->objectName(), menu);
  }
  for (const MenuItemEntry& entry : kItems) {
    QMenu* menu = menus_.value(QLatin1String(entry.menu));
    // An empty name marks a separator: it gets no action, no handler and no entry in items_.
    if (!*entry.name) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
    action->setObjectName(MenuItemObjectName(entry.name, entry.index));
    if (*entry.shortcut) action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.index > 0);  // the skin items carry the mark of the skin worn
    const QString name = QLatin1String(entry.name);
    const int index = entry.index;
    // The handler receives the captured table name and index, not the object name. All thirteen
    // skin items therefore share the name "mmskn" and differ only by index.
    QObject::connect(action, &QAction::triggered, bar, [onClick, name, index] { onClick(name, index); });
    items_.insert(action->objectName(), action);
  }
}

QAction* MenuTree::item(const QString& name, int index) const {
  // Builds the same object name that build gave the action. The name goes through toLatin1, as the
  // table names do. The result is null for an unknown name or index, or before build has run.
  return items_.value(MenuItemObjectName(name.toLatin1().constData(), index));
}

// Null for a name not in kMenus, or before build has run.
QMenu* MenuTree::menu(const QString& name) const { return menus_.value(name); }

}  // namespace ui
