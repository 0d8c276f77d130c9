#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>
#include <QPalette>

#include "ui/SkinFile.h"

namespace ui {

// A fill as a brush: one colour, or its gradient from top to bottom over
// `area`; without an area, over whatever shape the brush fills.
QBrush SkinBrush(const SkinFill& fill, const QRectF& area = QRectF());

// The palette a skinned window wears: its own fill (its gradient or
// picture too), and the colours of text, fields and selection in every
// control that does not draw itself from the skin.
QPalette SkinPalette(const Skin& skin);

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace ui
