#include "ui/CommandToolbar.h"

#include <QAction>
#include <QToolBar>

#include "ui/PaintedIcon.h"

namespace ui {
namespace {

struct ButtonSpec {
  const char* key;
  Glyph icon;
  const char* tip;
};

constexpr ButtonSpec kButtons[] = {
    {"打开", Glyph::Open, "打开影片"},
    {"保存", Glyph::Save, "保存影片"},
};

}  // namespace

void BuildCommandToolbar(QToolBar* bar, std::function<void(const QString& key)> onClick) {
  for (const ButtonSpec& b : kButtons) {
    const QString key = QString::fromUtf8(b.key);
    QAction* action = bar->addAction(GlyphIcon(b.icon), QString());
    action->setData(key);
    action->setToolTip(QString::fromUtf8(b.tip));
    if (QWidget* button = bar->widgetForAction(action)) button->setAccessibleName(key);
  }
  QObject::connect(bar, &QToolBar::actionTriggered, bar,
                   [onClick](QAction* a) { onClick(a->data().toString()); });
}

}  // namespace ui
