#pragma once

#include <QRect>

namespace ui {

// Window positions are designed in twips: 15 twips to a pixel at 96 dpi.
// Qt's logical pixels carry the same meaning on high-DPI screens.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(int twips);
QRect TwipsToPixels(const QRect& twips);
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace ui
