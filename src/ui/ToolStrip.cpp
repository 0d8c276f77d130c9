#include "ui/ToolStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

ToolStrip::ToolStrip(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
  setAttribute(Qt::WA_StyledBackground);  // a skin may paint it
  layout_->setContentsMargins(1, 0, 1, 0);
  layout_->setSpacing(0);
  layout_->addStretch();
}

QAction* ToolStrip::addButton(const QIcon& icon, const QString& key, const QString& tip) {
  auto* action = new QAction(icon, QString(), this);
  action->setData(key);
  action->setToolTip(tip);
  QWidget::addAction(action);

  auto* button = new QToolButton(this);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setIconSize(QSize(16, 16));
  button->setFocusPolicy(Qt::NoFocus);  // as on a toolbar: the menus reach every command
  button->setAccessibleName(tip);
  layout_->insertWidget(layout_->count() - 1, button);
  connect(action, &QAction::triggered, this, [this, action] { emit actionTriggered(action); });
  return action;
}
