/*
 * Fills a ToolStrip from a fixed table of buttons and sends each click back to the caller as the
 * key of the button that was clicked.
 */
#include "ui/CommandToolbar.h"

#include <QAction>

#include "ui/PaintedIcon.h"
#include "ui/ToolStrip.h"

namespace ui {
namespace {

struct ButtonEntry {
  const char* key;
  Glyph icon;
  const char* tip;
};

constexpr ButtonEntry kButtons[] = {
    {"打开", Glyph::Open, "打开影片"},
    {"保存", Glyph::Save, "保存影片"},
};

}  // namespace

void BuildCommandToolbar(ToolStrip* bar, std::function<void(const QString& key)> onClick) {
  // Buttons are added in table order. Each one gets its glyph, its key and its tip, with the UTF-8
  // table strings turned into QString.
  for (const ButtonEntry& b : kButtons) bar->addButton(b.icon, QString::fromUtf8(b.key), QString::fromUtf8(b.tip));
  // One connection serves the whole bar: the triggered action's data is read as a string and
  // passed to onClick. The lambda holds its own copy of onClick, so it does not depend on the
  // caller's object.
  QObject::connect(bar, &ToolStrip::actionTriggered, bar,
                   [onClick](QAction* a) { onClick(a->data().toString()); });
}

}  // namespace ui
