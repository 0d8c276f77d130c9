#pragma once

namespace ui {

// The interface is Chinese: after the desktop's own font, the common
// Chinese UI fonts are named as fallbacks, so Chinese text finds its font at
// once instead of through a search of every installed font.
void PreferChineseUiFonts();

}  // namespace ui
