#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

#include "ui/SkinFile.h"

namespace ui {

// The palette a skinned window wears: the window's own fill (its gradient
// or image too), and colours for what no style sheet reaches (the controls
// of a main window that are never shown, the client area itself).
QPalette SkinPalette(const Skin& skin);

// The style sheet of a skinned window's parts (see Skn): rules by kind of
// control, plus rules for a window the sheet is set on itself (a dialog):
// its fill or picture and the labels lying on it, which name the window.
// A menu bar's sheet holds only the rules for the menu bar and menus.
enum class SheetPart { Whole, MenuBar };
QString SkinStyleSheet(const Skin& skin, const QString& windowName, SheetPart part = SheetPart::Whole);

// Small arrow pictures for scroll bars in `color`, written once into the
// per-user cache (or, failing that, a folder kept while the program runs);
// empty when they cannot be written.
struct ArrowImages {
  QString left, right, up, down;
};
ArrowImages ScrollArrowImages(const QColor& color);

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace ui
