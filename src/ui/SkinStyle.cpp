/*
 * Turns a parsed Skin into Qt painting objects. SkinBrush makes a solid or top-to-bottom gradient
 * brush from a SkinFill. SkinPalette maps the skin's colours onto palette roles for every colour
 * group. ContrastRatio compares two colours by their relative luminance.
 */
#include "ui/SkinStyle.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPixmap>
#include <cmath>

namespace ui {
namespace {

double luminance(const QColor& c) {
  // Each sRGB channel is linearised: values at or below 0.03928 are scaled down linearly, and the
  // rest follow the 2.4 power curve. The weighted sum gives 1 for white and 0 for black.
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QBrush SkinBrush(const SkinFill& fill, const QRectF& area) {
  // A plain fill becomes a solid brush through QBrush's conversion from QColor.
  if (!fill.isGradient()) return fill.top;
  // From (0, 0) to (0, 1): in ObjectBoundingMode these are fractions of the filled shape's bounds,
  // running from its top to its bottom. With an area given, the stops are moved to the area's left
  // edge, top and bottom.
  QLinearGradient gradient(0, 0, 0, 1);
  if (area.isNull()) {
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  } else {
    gradient.setStart(area.topLeft());
    gradient.setFinalStop(area.bottomLeft());
  }
  gradient.setColorAt(0, fill.top);
  gradient.setColorAt(1, fill.bottom);
  return gradient;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // Example: white against black gives (1 + 0.05) / (0 + 0.05) = 21. Equal colours give 1. The
  // order of the arguments does not matter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette SkinPalette(const Skin& s) {
  QPalette p;
  // A window image replaces the window fill. It is used as a pixmap brush, so it repeats over the
  // area it fills.
  const QBrush window = s.windowImage.isNull() ? SkinBrush(s.window) : QBrush(QPixmap::fromImage(s.windowImage));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setBrush(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, s.windowText);
    p.setColor(group, QPalette::Base, s.field);
    // The alternate rows take the top colour of the panel fill.
    p.setColor(group, QPalette::AlternateBase, s.panel.top);
    p.setColor(group, QPalette::Text, s.fieldText);
    // Roles without a skin key of their own borrow nearby colours: Button takes the scroll handle,
    // the light roles take the scroll colours, and the dark roles take the panel border.
    p.setColor(group, QPalette::Button, s.scrollHandle);
    p.setColor(group, QPalette::ButtonText, s.buttonText);
    p.setColor(group, QPalette::Highlight, s.selection);
    p.setColor(group, QPalette::HighlightedText, s.selectionText);
    p.setColor(group, QPalette::Light, s.scrollHandleHover);
    p.setColor(group, QPalette::Midlight, s.scrollTrack);
    p.setColor(group, QPalette::Mid, s.panelBorder);
    p.setColor(group, QPalette::Dark, s.panelBorder);
    p.setColor(group, QPalette::Shadow, s.panelBorder);
    p.setColor(group, QPalette::PlaceholderText, s.buttonDisabledText);
  }
  // After the loop, the disabled text roles are overwritten, so disabled text always shows in
  // buttonDisabledText rather than the normal text colours.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, s.buttonDisabledText);
  }
  return p;
}

}  // namespace ui
