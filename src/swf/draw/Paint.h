#pragma once

// How shape styles are painted: Qt brushes and pens for fill and line
// styles, and the colour tables of gradients, each seen through a colour
// transform.

#include <QBrush>
#include <QPen>
#include <QtGui/qrgb.h>
#include <array>

#include "swf/define/Shape.h"

namespace swf {

// The brush for a fill style seen through a colour transform.
QBrush makeBrush(const FillStyle& fill, const ColorTransform& cx = {});
// The colours of a gradient fill seen through a colour transform, at 256
// even steps from ratio 0 to ratio 255, premultiplied; false for a fill that
// is not a gradient or has no stops.
bool gradientColors(const FillStyle& fill, const ColorTransform& cx, std::array<QRgb, 256>& out);
// The pen for a line style, its width in twips (cosmetic for hairlines).
QPen makePen(const LineStyle& line, const ColorTransform& cx = {});

}  // namespace swf
