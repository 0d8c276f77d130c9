#include "ui/ToolStrip.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

ToolStrip::ToolStrip(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
  setAttribute(Qt::WA_StyledBackground);  // a skin may paint it
  layout_->setContentsMargins(1, 0, 1, 0);
  layout_->setSpacing(0);
  layout_->addStretch();
}

QAction* ToolStrip::addButton(ui::Glyph glyph, const QString& key, const QString& tip) {
  glyphColor_ = palette().color(QPalette::WindowText);
  auto* action = new QAction(ui::GlyphIcon(glyph, glyphColor_), QString(), this);
  glyphs_.append({action, glyph});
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

void ToolStrip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) paintGlyphs();
}

void ToolStrip::paintGlyphs() {
  const QColor color = palette().color(QPalette::WindowText);
  // A palette change that keeps the colour (one given to the whole window)
  // leaves the pictures as they are.
  if (color == glyphColor_) return;
  glyphColor_ = color;
  for (const auto& [action, glyph] : glyphs_) action->setIcon(ui::GlyphIcon(glyph, color));
}
