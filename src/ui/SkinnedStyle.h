#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>
#include <memory>

#include "ui/SkinFile.h"

namespace ui {

// The program's style: draws the controls of each skinned window in its
// skin, and everything else (other windows, their dialogs) as the base style
// does. A skin is given by colours alone, so dressing a window in another
// one changes no sizes and polishes nothing again: it only repaints.
//
// Drawn from the skin: panels (plain frames), buttons, fields and lists,
// tabs, tool strips and their buttons, scroll bars, the menu bar and menus.
// Text, selection and window colours come from the palette the window wears.
class SkinnedStyle : public QProxyStyle {
  Q_OBJECT

 public:
  SkinnedStyle();

  // The program's style, made the application's style on first use.
  static SkinnedStyle* Installed();

  // Dresses `window` and what lies in it in `skin`; it keeps it until
  // dressed again or destroyed.
  void dress(QWidget* window, std::shared_ptr<const Skin> skin);
  // The skin `widget` is drawn in: its own window's, or for a popup (a
  // menu, a list of a combo box) that of the window it belongs to. Null
  // for a widget of a window that is not skinned.
  const Skin* skinOf(const QWidget* widget) const;

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

 private:
  // A dressed window's skin and the palettes made from it, made once.
  struct Dress {
    std::shared_ptr<const Skin> skin;
    QPalette palette;  // the window's, which a popup takes too
    QPalette menu;     // a menu's
  };
  const Dress* dressOf(const QWidget* widget) const;
  void dressControl(QWidget* widget, const Dress& dress) const;
  void drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget,
                     const Skin& skin) const;

  QHash<const QWidget*, Dress> windows_;
};

// The skin `window` wears, null for none.
const Skin* WornSkin(const QWidget* window);

}  // namespace ui
