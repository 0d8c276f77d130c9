#pragma once

#include <QIcon>
#include <QWidget>

class QAction;
class QHBoxLayout;

// A fixed row of picture buttons, each standing for an action with a key in
// its data. Lighter than QToolBar, whose docking and overflow machinery a
// toolbar that never moves does not need.
class ToolStrip : public QWidget {
  Q_OBJECT

 public:
  explicit ToolStrip(QWidget* parent = nullptr);

  // Adds a button; `tip` is also the button's accessible name.
  QAction* addButton(const QIcon& icon, const QString& key, const QString& tip);

 signals:
  void actionTriggered(QAction* action);

 private:
  QHBoxLayout* layout_;
};
