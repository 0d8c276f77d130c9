#pragma once

#include <QRect>
#include <QTabWidget>

// The side panel's tab strip. Its pages are empty: the panels that belong to
// the tabs are frames of the main window lying on top of its client area.
class TabStrip : public QTabWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // Adds a tab with its caption and key.
  void addTab(const QString& caption, const QString& key);
  QString key(int index) const;
  QString selectedKey() const { return key(currentIndex()); }

  // The area inside the strip below its row of tabs, in its own coordinates,
  // as the style lays it out for the strip's current size.
  QRect clientRect() const;
};
