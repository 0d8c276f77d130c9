/*
 * Holds the main window's design: a fixed table of controls, each with its place in its container
 * and its tab index, read as a whole or looked up by name, plus where start-up puts the two side
 * panels over the tab strip.
 */
#include "app/WindowDesign.h"

#include <cmath>
#include <cstring>

namespace app {
namespace {

// Rows are in tab order: each row's tab index is its position, 0 to 23.
constexpr ControlDesign kControls[] = {
    {"tbToolBar", "", 0, 0, 9915, 360, 0},
    {"Framectrl", "", 0, 5880, 9855, 1335, 1},
    {"TabStrip1", "", 0, 360, 2775, 5535, 2},
    {"Framepal", "", 45, 720, 2700, 4935, 3},
    {"ListView1", "Framepal", 0, 600, 2655, 4335, 4},
    {"Command1", "Framepal", 1440, 240, 495, 300, 5},
    {"Textssknid", "", 2760, 5340, 1335, 375, 6},
    {"lvListView", "", 0, 0, 255, 375, 7},
    {"Framelocal", "", 180, 1620, 2415, 3255, 8},
    {"File1", "Framelocal", 120, 960, 1695, 2970, 9},
    {"Command2", "Framelocal", 240, 120, 560, 375, 10},
    {"Combo1", "Framepal", 120, 240, 1275, 300, 11},
    {"Textfo", "", 1680, 2640, 1095, 375, 12},
    {"Command3", "Framelocal", 960, 120, 560, 375, 13},
    {"Command4", "Framelocal", 1680, 120, 560, 375, 14},
    {"Label2", "Framepal", 0, 0, 1095, 255, 15},
    {"WebBrowser1", "Framectrl", 60, 180, 3135, 1155, 16},
    {"Command5", "Framepal", 2040, 240, 555, 315, 17},
    {"FileSKN", "", 1680, 5040, 1575, 1350, 18},
    {"Toolbarctl", "Framectrl", 4080, 480, 2355, 330, 19},
    {"HScrollctl", "Framectrl", 4020, 180, 5595, 255, 20},
    {"SkinLabel1", "Framectrl", 3960, 960, 855, 255, 21},
    {"Texturl", "Framectrl", 4860, 960, 3135, 270, 22},
    {"sf1", "", 2820, 360, 7035, 5475, 23},
};

}  // namespace

std::span<const ControlDesign> MainWindowDesign() { return kControls; }

const ControlDesign* FindControlDesign(const char* name) {
  for (const ControlDesign& c : kControls) {
    // The match is exact and case-sensitive; the first row of that name wins, and an unknown name
    // gives nullptr.
    if (std::strcmp(c.name, name) == 0) return &c;
  }
  return nullptr;
}

SidePanelPlaces PlaceSidePanels(const QRect& client) {
  SidePanelPlaces p;
  p.framepal = client;
  // Both frames take the tab strip's whole client area, one over the other.
  p.framelocal = p.framepal;
  // The list's left edge comes from the frame's own left edge in the window.
  p.file1 = QRect(p.framelocal.left() - 100, 500, p.framelocal.width(), p.framelocal.height() - 500);
  return p;
}

}  // namespace app
