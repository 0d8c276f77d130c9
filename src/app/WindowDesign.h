#pragma once

#include <QRect>
#include <QSize>
#include <span>

#include "ui/Twips.h"

namespace app {

using ui::PixelsToTwips;
using ui::TwipsToPixels;

// The main window's client area, below the menu bar.
inline constexpr QSize kClientTwips{9915, 7335};
// The window is never narrower than this.
inline constexpr int kMinimumOuterWidthTwips = 3000;

// A control of the main window at its design place, relative to its
// container ("" for the window's client area), with its tab index.
struct ControlDesign {
  const char* name;
  const char* container;
  int left, top, width, height;
  int tab;
};

std::span<const ControlDesign> MainWindowDesign();
const ControlDesign* FindControlDesign(const char* name);

// Where start-up puts the side panels (all in twips, in window coordinates
// except the file list, which is relative to its frame): both frames onto
// the tab strip's client area, the file list below the frame's buttons.
struct SidePanelPlaces {
  QRect framepal;
  QRect framelocal;
  QRect file1;
};
SidePanelPlaces PlaceSidePanels(const QRect& tabStripClientTwips);

}  // namespace app
