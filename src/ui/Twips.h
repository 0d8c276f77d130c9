#pragma once

#include <QRect>
#include <QString>

namespace ui {

// Window positions are designed in twips: 15 twips to a pixel at 96 dpi.
// Qt's logical pixels carry the same meaning on high-DPI screens.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(int twips);
QRect TwipsToPixels(const QRect& twips);
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Names a control and puts it where the design table says, in twips.
template <typename T>
T* placed(T* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(TwipsToPixels(QRect(left, top, width, height)));
  return control;
}

}  // namespace ui
