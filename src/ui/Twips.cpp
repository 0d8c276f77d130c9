/*
 * Converts twips to pixels by rounding each value to the nearest pixel, so 240 twips become 16.
 */
#include "ui/Twips.h"

#include <cmath>

namespace ui {

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

QRect TwipsToPixels(const QRect& r) {
  return {TwipsToPixels(r.x()), TwipsToPixels(r.y()), TwipsToPixels(r.width()), TwipsToPixels(r.height())};
}

}  // namespace ui
