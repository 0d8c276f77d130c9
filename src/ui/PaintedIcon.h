#pragma once

#include <QIcon>
#include <functional>

class QPainter;

namespace ui {

// Draws an icon into a square of side `size` (logical pixels), in `color`.
using IconPainter = std::function<void(QPainter& painter, double size, const QColor& color)>;

// An icon drawn on demand at whatever size and pixel ratio it is shown, so it
// costs nothing until it is first painted and is sharp on any screen. It is
// drawn in `color`, or without one in the application palette's text colour
// (disabled icons in its disabled text colour).
QIcon PaintedIcon(IconPainter paint, const QColor& color = QColor());

// The program's own pictures for its toolbars and bars.
// MoreRight and MoreDown mark a bar's overflow button.
enum class Glyph { Open, Save, Play, Stop, First, Back, Forward, Last, MoreRight, MoreDown };
QIcon GlyphIcon(Glyph glyph, const QColor& color = QColor());

}  // namespace ui
