/*
 * A QTabWidget whose tabs hold empty pages and carry a string key as tab data; clientRect asks the
 * style where page contents would lie.
 */
#include "app/TabStrip.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {}

void TabStrip::addTab(const QString& caption, const QString& key) {
  auto* page = new QWidget(this);
  const int index = QTabWidget::addTab(page, caption);
  tabBar()->setTabData(index, key);
}

// An index out of range gives an empty QVariant and so an empty key.
QString TabStrip::key(int index) const { return tabBar()->tabData(index).toString(); }

QRect TabStrip::clientRect() const {
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}
