#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

#include "ui/SkinFile.h"

namespace ui {

// The palette a skinned window wears: the window's own fill (its gradient
// or image too) and the colours Qt's style takes for what the style sheet
// leaves to it (scroll bars, check marks, focus marks of the movie area).
QPalette SkinPalette(const Skin& skin);

// The style sheet of a skinned window. Its rules reach only into the parts
// named (object names: the client area and the menu bar of a main window,
// or a dialog itself for both): a dialog that belongs to the window but is
// a window of its own (the open-location dialog) keeps the desktop's look.
QString SkinStyleSheet(const Skin& skin, const QString& windowName, const QString& contentScope,
                       const QString& menuScope);

// Small arrow pictures for scroll bars in `color`, written once into a
// folder kept while the program runs; empty when they cannot be written.
struct ArrowImages {
  QString left, right, up, down;
};
ArrowImages ScrollArrowImages(const QColor& color);

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace ui
