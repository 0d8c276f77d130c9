#pragma once

#include <QIcon>
#include <QWidget>

#include "ui/PaintedIcon.h"

class QAction;
class QHBoxLayout;

// A fixed row of picture buttons, each standing for an action with a key in
// its data. Lighter than QToolBar, whose docking and overflow machinery a
// toolbar that never moves does not need. The pictures are drawn in the
// strip's text colour, so they follow a skin.
class ToolStrip : public QWidget {
  Q_OBJECT

 public:
  explicit ToolStrip(QWidget* parent = nullptr);

  // Adds a button; `tip` is also the button's accessible name.
  QAction* addButton(ui::Glyph glyph, const QString& key, const QString& tip);

 protected:
  void changeEvent(QEvent* event) override;

 signals:
  void actionTriggered(QAction* action);

 private:
  void paintGlyphs();

  QHBoxLayout* layout_;
  QList<QPair<QAction*, ui::Glyph>> glyphs_;
  QColor glyphColor_;  // the colour the pictures are painted in
};
