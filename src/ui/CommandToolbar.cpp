#include "ui/CommandToolbar.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

namespace ui {
namespace {

struct ButtonSpec {
  const char* key;
  QStyle::StandardPixmap icon;
  const char* tip;
};

constexpr ButtonSpec kButtons[] = {
    {"打开", QStyle::SP_DialogOpenButton, "打开影片"},
    {"保存", QStyle::SP_DialogSaveButton, "保存影片"},
};

}  // namespace

void BuildCommandToolbar(QToolBar* bar, std::function<void(const QString& key)> onClick) {
  for (const ButtonSpec& b : kButtons) {
    const QString key = QString::fromUtf8(b.key);
    QAction* action = bar->addAction(bar->style()->standardIcon(b.icon), QString());
    action->setData(key);
    action->setToolTip(QString::fromUtf8(b.tip));
    if (QWidget* button = bar->widgetForAction(action)) button->setAccessibleName(key);
  }
  QObject::connect(bar, &QToolBar::actionTriggered, bar,
                   [onClick](QAction* a) { onClick(a->data().toString()); });
}

}  // namespace ui
