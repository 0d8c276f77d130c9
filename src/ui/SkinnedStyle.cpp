/*
 * A proxy style that paints skinned windows from their Skin and leaves every other widget to the
 * base style. dress records a window with its skin, palette and menu palette in windows_, then
 * restyles the children that are already polished. polish dresses each later control as Qt
 * polishes it. Every draw, size and metric call first finds the widget's skin through skinOf,
 * which walks up the parents to a dressed window and stops at any window that is not a popup. When
 * no skin is found, the call goes straight to QProxyStyle. Installed makes one instance the
 * application style, so WornSkin can ask it for a window's skin.
 */
#include "ui/SkinnedStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>

#include "ui/PaintedIcon.h"
#include "ui/SkinStyle.h"

namespace ui {
namespace {

// A filled box with a border of `width` pixels inside `rect`, its corners
// rounded by `radius`.
void box(QPainter* painter, const QRect& rect, const QBrush& fill, const QColor& border, double radius, int width = 1) {
  painter->save();
  // Antialiasing only for rounded corners, so square boxes keep crisp pixel edges.
  painter->setRenderHint(QPainter::Antialiasing, radius > 0);
  // The pen is centred on the path. Moving in by half the width keeps the whole border inside
  // rect, and for width 1 the 0.5 inset puts the line on pixel centres.
  const double inset = width / 2.0;
  const QRectF inside = QRectF(rect).adjusted(inset, inset, -inset, -inset);
  painter->setPen(border.isValid() ? QPen(border, width) : QPen(Qt::NoPen));
  painter->setBrush(fill);
  if (radius > 0) {
    painter->drawRoundedRect(inside, radius, radius);
  } else {
    painter->drawRect(inside);
  }
  painter->restore();
}

// A small filled triangle in the middle of `rect`, pointing the way the
// arrow type says.
void arrow(QPainter* painter, const QRect& rect, Qt::ArrowType direction, const QColor& color) {
  const QPointF c = QRectF(rect).center();
  // s is a quarter of the shorter side, at least 2. Example: a 16 x 12 rect gives s = 3 and a
  // triangle 3.6 deep and 6 wide.
  const double s = std::max(2.0, std::min(rect.width(), rect.height()) / 4.0);
  QPolygonF points;
  switch (direction) {
    case Qt::LeftArrow: points = {{c.x() - s * 0.6, c.y()}, {c.x() + s * 0.6, c.y() - s}, {c.x() + s * 0.6, c.y() + s}}; break;
    case Qt::RightArrow: points = {{c.x() + s * 0.6, c.y()}, {c.x() - s * 0.6, c.y() - s}, {c.x() - s * 0.6, c.y() + s}}; break;
    case Qt::UpArrow: points = {{c.x(), c.y() - s * 0.6}, {c.x() - s, c.y() + s * 0.6}, {c.x() + s, c.y() + s * 0.6}}; break;
    // DownArrow and any other arrow type both draw the downward triangle.
    default: points = {{c.x(), c.y() + s * 0.6}, {c.x() - s, c.y() - s * 0.6}, {c.x() + s, c.y() - s * 0.6}}; break;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(color);
  painter->drawPolygon(points);
  painter->restore();
}

// Plain frames are a window's panels; labels, lists and others derive from
// QFrame and are not.
bool isPanel(const QWidget* widget) { return widget && widget->metaObject() == &QFrame::staticMetaObject; }
// Matched by class name through the meta-object, so this file needs no ToolStrip header.
bool isToolStrip(const QWidget* widget) { return widget && widget->inherits("ToolStrip"); }
bool isPopup(const QWidget* widget) { return widget->isWindow() && widget->windowType() == Qt::Popup; }

// The menu bar's fill: its gradient runs over the whole bar, not over each
// title.
QBrush menuBarBrush(const Skin& s, const QWidget* bar, const QRect& painted) {
  // With the bar widget known, the gradient spans the whole bar, so each title's piece matches the
  // bar behind it. Without the widget, only the painted rect is used.
  return SkinBrush(s.menuBar, bar ? QRectF(bar->rect()) : QRectF(painted));
}

// A palette that sets one colour and takes every other from the parent.
QPalette oneColour(QPalette::ColorRole role, const QColor& color) {
  // Only one role is set, so the other roles stay unresolved and a widget given this palette takes
  // them from its parent.
  QPalette palette;
  palette.setColor(role, color);
  return palette;
}

// A menu's palette: the base style draws menu items from these roles.
QPalette menuPalette(QPalette palette, const Skin& s) {
  // Starts from the window's skin palette and overwrites the roles a menu draws from, in every
  // colour group.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor text = group == QPalette::Disabled ? s.menuDisabledText : s.menuText;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(group, role, s.menu);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) palette.setColor(group, role, text);
    palette.setColor(group, QPalette::Highlight, s.menuSelected);
    palette.setColor(group, QPalette::HighlightedText, s.menuSelectedText);
    palette.setColor(group, QPalette::Light, s.menu);  // no etched shadow under disabled items
  }
  return palette;
}

}  // namespace

// The object name lets this style be told apart by name from others.
SkinnedStyle::SkinnedStyle() { setObjectName(QStringLiteral("SkinnedStyle")); }

// Returns the current application style if it is already a SkinnedStyle. Otherwise it creates one
// and installs it, so repeated calls return the same instance.
SkinnedStyle* SkinnedStyle::Installed() {
  if (auto* style = qobject_cast<SkinnedStyle*>(QApplication::style())) return style;
  auto* style = new SkinnedStyle;
  QApplication::setStyle(style);  // the application owns it now
  return style;
}

void SkinnedStyle::dress(QWidget* window, std::shared_ptr<const Skin> skin) {
  if (!window || !skin) return;
  if (!windows_.contains(window)) {
    // Connected only the first time a window is dressed, so a window dressed again does not get a
    // second connection. After destruction the pointer serves only as a key for removal.
    connect(window, &QObject::destroyed, this, [this, window] { windows_.remove(window); });
  }
  QPalette palette = SkinPalette(*skin);
  QPalette menu = menuPalette(palette, *skin);
  // A copy (the palettes are shared, not copied): dressing may reach the table again.
  const Dress dress = *windows_.insert(window, {std::move(skin), std::move(palette), std::move(menu)});
  // The window's palette is set before the children's, so children that get only one role from
  // dressControl take the rest from it.
  window->setPalette(dress.palette);
  // A control not yet polished is dressed when it is (the menus only when
  // first opened): at start-up that is all of them.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Unpolished children are left for polish, which reaches them through dressOf once this window
    // is in windows_.
    if (widget->testAttribute(Qt::WA_WState_Polished)) dressControl(widget, dress);
  }
}

// The nearest dressed ancestor wins. A popup such as a menu or a combo list is a window, but the
// walk goes on through its parent, so the menus of a skinned window are skinned too.
const SkinnedStyle::Dress* SkinnedStyle::dressOf(const QWidget* widget) const {
  // With no dressed window, the common case returns without walking the parents.
  if (windows_.isEmpty()) return nullptr;
  for (; widget; widget = widget->parentWidget()) {
    if (const auto found = windows_.constFind(widget); found != windows_.cend()) return &*found;
    // A dialog of a skinned window is a window of its own, in the base style.
    if (widget->isWindow() && !isPopup(widget)) return nullptr;
  }
  return nullptr;
}

const Skin* SkinnedStyle::skinOf(const QWidget* widget) const {
  const Dress* dress = dressOf(widget);
  // Null for a widget outside every dressed window, which sends each caller to the base style.
  return dress ? dress->skin.get() : nullptr;
}

void SkinnedStyle::dressControl(QWidget* widget, const Dress& dress) const {
  const Skin& skin = *dress.skin;
  // At most one palette is set, checked in this order. A plain QFrame counts as a panel before the
  // other tests; the FlashPlayer test also matches by class name.
  if (isPanel(widget)) {
    widget->setPalette(oneColour(QPalette::WindowText, skin.panelText));
  } else if (isToolStrip(widget)) {
    widget->setPalette(oneColour(QPalette::WindowText, skin.toolStripIcon));  // the colour of its pictures
  } else if (widget->inherits("FlashPlayer")) {
    widget->setPalette(oneColour(QPalette::Highlight, skin.focus));  // the colour of its focus mark
  } else if (isPopup(widget)) {
    // A menu or a combo box's list: a window of its own, which does not take
    // its owner's palette. A menu's items are drawn from its palette.
    widget->setPalette(qobject_cast<QMenu*>(widget) ? dress.menu : dress.palette);
  }
  // WA_Hover makes Qt repaint these controls when the mouse enters and leaves, so the
  // State_MouseOver colours in the draw calls appear.
  if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QScrollBar*>(widget) || qobject_cast<QTabBar*>(widget) ||
      qobject_cast<QMenuBar*>(widget)) {
    widget->setAttribute(Qt::WA_Hover);
  }
}

void SkinnedStyle::polish(QWidget* widget) {
  // The base style polishes first, and the skin's palette is applied afterwards.
  QProxyStyle::polish(widget);
  if (const Dress* dress = dressOf(widget)) dressControl(widget, *dress);
}

int SkinnedStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // A field's border is one pixel wide: its text gets the room.
  if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget) && skinOf(widget)) return 1;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon SkinnedStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // Every menu bar and tool bar asks for its overflow button's picture when
  // it is made. The base style reads it from image files, and the first
  // image read loads every image-format plugin: painted, it costs nothing
  // until the button shows.
  if (icon == SP_ToolBarHorizontalExtensionButton) return GlyphIcon(Glyph::MoreRight);
  if (icon == SP_ToolBarVerticalExtensionButton) return GlyphIcon(Glyph::MoreDown);
  return QProxyStyle::standardIcon(icon, option, widget);
}

QSize SkinnedStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  // The menu bar's titles stand a little apart.
  if (type == CT_MenuBarItem && skinOf(widget)) result += QSize(8, 0);
  return result;
}

void SkinnedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const Skin* s = skinOf(widget);
  // Widgets outside a skinned window are drawn entirely by the base style.
  if (!s) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  const QRect& r = option->rect;
  const bool enabled = option->state & State_Enabled;
  switch (element) {
    case PE_Widget:
      if (isToolStrip(widget)) {
        painter->fillRect(r, SkinBrush(s->toolStrip, r));
        // A one-pixel line in the border colour along the strip's bottom row, drawn over the fill.
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), s->toolStripBorder);
        return;
      }
      break;
    case PE_PanelButtonCommand: {
      const bool focused = option->state & State_HasFocus;
      // Disabled wins, then pressed or checked, then hovered, then the plain fill. A focused
      // button's border takes the focus colour and a width of 2 pixels.
      const QBrush fill = !enabled                                     ? QBrush(s->buttonDisabled)
                          : option->state & (State_Sunken | State_On) ? SkinBrush(s->buttonPressed, r)
                          : option->state & State_MouseOver            ? SkinBrush(s->buttonHover, r)
                                                                       : SkinBrush(s->button, r);
      box(painter, r, fill, focused ? s->focus : s->buttonBorder, s->buttonRadius, focused ? 2 : 1);
      return;
    }
    case PE_FrameDefaultButton:
      // The default button gets no extra frame. Only its fill and border show.
      return;
    case PE_FrameFocusRect:
      // A button shows its focus by its border, a tab by being the one chosen.
      if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QTabBar*>(widget)) return;
      break;
    case PE_PanelButtonTool:
      // A pressed or checked tool button gets its border in the icon colour; a hovered one gets
      // the strip's border colour. An idle or disabled button draws nothing, so the strip's fill
      // shows through.
      if (enabled && option->state & (State_Sunken | State_On)) {
        box(painter, r, s->toolHover, s->toolStripIcon, 3);
      } else if (enabled && option->state & State_MouseOver) {
        box(painter, r, s->toolHover, s->toolStripBorder, 3);
      }
      return;
    case PE_PanelLineEdit:
      if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        // A read-only field takes the panel fill instead of the field colour.
        painter->fillRect(r, option->state & State_ReadOnly ? SkinBrush(s->panel, r) : QBrush(s->field));
        // The frame is drawn through proxy(), so a style layered over this one can still change
        // it. A line width of 0 means no frame.
        if (frame->lineWidth > 0) proxy()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
      }
      break;
    case PE_FrameLineEdit:
      box(painter, r, Qt::NoBrush, option->state & State_HasFocus ? s->focus : s->fieldBorder, 0);
      return;
    case PE_FrameTabWidget:
      // The tab pane is a panel-filled box with square corners. The chosen tab, drawn below, runs
      // over its top border.
      box(painter, r, SkinBrush(s->panel, r), s->panelBorder, 0);
      return;
    case PE_FrameTabBarBase:
      return;  // the pane's border lies under the tabs
    case PE_PanelMenuBar:
      // Like the empty area and the titles, the panel uses the bar-wide gradient, so the three
      // parts line up.
      painter->fillRect(r, menuBarBrush(*s, widget, r));
      return;
    case PE_PanelMenu:
      painter->fillRect(r, s->menu);
      return;
    case PE_FrameMenu:
      box(painter, r, Qt::NoBrush, s->menuBorder, 0);
      return;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinnedStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const Skin* s = skinOf(widget);
  if (!s) return QProxyStyle::drawControl(element, option, painter, widget);
  const QRect& r = option->rect;
  switch (element) {
    case CE_ShapedFrame:
      if (isPanel(widget)) {
        box(painter, r, SkinBrush(s->panel, r), s->panelBorder, s->panelRadius);
        return;
      }
      if (qobject_cast<const QAbstractScrollArea*>(widget)) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame && frame->frameShape != QFrame::NoFrame) {
          box(painter, r, s->field, widget->hasFocus() ? s->focus : s->fieldBorder, 0);
          return;
        }
      }
      break;
    case CE_MenuBarEmptyArea:
      painter->fillRect(r, menuBarBrush(*s, widget, r));
      return;
    case CE_MenuBarItem:
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        painter->fillRect(r, menuBarBrush(*s, widget, r));
        // A disabled title never shows as selected.
        const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
        if (selected) painter->fillRect(r, s->menuSelected);
        QPalette palette = item->palette;
        palette.setColor(QPalette::ButtonText, selected ? s->menuSelectedText : s->menuBarText);
        // The disabled group's text colour is set on its own, so disabled titles use the menu's
        // disabled colour whatever their selected state.
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, s->menuDisabledText);
        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        // Mnemonic underlines follow the style hint; when the hint is off, they are hidden but
        // still work.
        if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget)) alignment |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, r, alignment, palette, item->state & State_Enabled, item->text, QPalette::ButtonText);
        return;
      }
      break;
    case CE_MenuItem:
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
          // A separator fills its row with the menu colour, then draws a one-pixel line inset 6
          // pixels from each side. Other items fall through to the base style, which draws them
          // from the menu palette.
          painter->fillRect(r, s->menu);
          painter->fillRect(QRect(r.left() + 6, r.center().y(), r.width() - 12, 1), s->menuBorder);
          return;
        }
      }
      break;  // the menu's palette holds the skin's menu colours
    case CE_MenuEmptyArea:
      return;  // the menu's panel lies under it
    case CE_TabBarTabShape:
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
          tab && (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth)) {
        const bool chosen = tab->state & State_Selected;
        // The chosen tab stands a little higher and runs into the pane below it.
        const QRectF area = QRectF(r).adjusted(0.5, chosen ? 0.5 : 2.5, -0.5, chosen ? 1.0 : -0.5);
        // The corner radius is capped at half the height, so a short tab still gets a valid
        // outline.
        const double radius = std::min<double>(s->buttonRadius, area.height() / 2);
        QPainterPath outline;
        // The path is left open along the bottom. The stroke then draws no bottom edge and the tab
        // joins the pane, while fillPath still fills the closed shape.
        outline.moveTo(area.bottomLeft());
        outline.lineTo(area.left(), area.top() + radius);
        outline.quadTo(area.topLeft(), {area.left() + radius, area.top()});
        outline.lineTo(area.right() - radius, area.top());
        outline.quadTo(area.topRight(), {area.right(), area.top() + radius});
        outline.lineTo(area.bottomRight());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(outline, chosen ? s->tabSelected : s->tab);
        painter->setPen(s->panelBorder);
        painter->drawPath(outline);
        painter->restore();
        return;
      }
      break;
    case CE_TabBarTabLabel:
      if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        // A copy with only the text colour changed, so the base style draws the label in the
        // skin's tab colours.
        QStyleOptionTab mapped = *tab;
        mapped.palette.setColor(QPalette::WindowText, tab->state & State_Selected ? s->tabSelectedText : s->tabText);
        return QProxyStyle::drawControl(element, &mapped, painter, widget);
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinnedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
  const Skin* s = skinOf(widget);
  // Scroll bars in a skinned window are drawn whole by drawScrollBar.
  if (s && control == CC_ScrollBar) return drawScrollBar(option, painter, widget, *s);
  if (s && control == CC_ComboBox) {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      // A field with an arrow when it takes typing, else a button with one.
      const QRect& r = option->rect;
      const bool focused = option->state & State_HasFocus;
      if (combo->editable) {
        box(painter, r, s->field, focused ? s->focus : s->fieldBorder, 0);
      } else {
        box(painter, r, SkinBrush(s->button, r), focused ? s->focus : s->buttonBorder, s->buttonRadius);
      }
      // The arrow sits in the rect the style chain gives the arrow part, so it lines up with where
      // clicks land.
      const QRect place = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
      // Disabled text wins; otherwise the ink follows the look, field text for an editable combo
      // box and button text for the rest.
      const QColor ink = !(option->state & State_Enabled) ? s->buttonDisabledText : combo->editable ? s->fieldText : s->buttonText;
      arrow(painter, place, Qt::DownArrow, ink);
      return;
    }
  }
  if (s && control == CC_ToolButton) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        button && !(button->subControls & SC_ToolButtonMenu) && !(button->features & QStyleOptionToolButton::HasMenu)) {
      proxy()->drawPrimitive(PE_PanelButtonTool, button, painter, widget);
      QStyleOptionToolButton label = *button;
      // The label is inset by the frame width, so the icon does not touch the panel's border.
      const int margin = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
      label.rect = button->rect.adjusted(margin, margin, -margin, -margin);
      proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void SkinnedStyle::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget,
                                 const Skin& s) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // An option that is not a slider option cannot describe a scroll bar here, so it goes to the
  // base style.
  if (!bar) return QProxyStyle::drawComplexControl(CC_ScrollBar, option, painter, widget);
  const bool enabled = bar->state & State_Enabled;
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // The whole bar is first filled as the track, and the buttons and handle are drawn over it.
  box(painter, bar->rect, s.scrollTrack, s.panelBorder, 0);

  const struct {
    SubControl part;
    Qt::ArrowType direction;
  } buttons[] = {{SC_ScrollBarSubLine, horizontal ? Qt::LeftArrow : Qt::UpArrow},
                 {SC_ScrollBarAddLine, horizontal ? Qt::RightArrow : Qt::DownArrow}};
  for (const auto& [part, direction] : buttons) {
    const QRect place = proxy()->subControlRect(CC_ScrollBar, bar, part, widget);
    // A button part the style gives no valid rect for is skipped.
    if (!place.isValid()) continue;
    const bool pressed = (bar->activeSubControls & part) && (bar->state & State_Sunken);
    box(painter, place, SkinBrush(pressed ? s.buttonPressed : s.button, place), s.panelBorder, 0);
    arrow(painter, place, direction, enabled ? s.buttonText : s.buttonDisabledText);
  }

  const QRect slider = proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
  // The handle is drawn only when the bar is enabled, has a valid slider rect and a range that is
  // not empty. It is inset 2 pixels, has no border and a corner radius of 3.
  if (enabled && slider.isValid() && bar->maximum > bar->minimum) {
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    box(painter, slider.adjusted(2, 2, -2, -2), active ? s.scrollHandleHover : s.scrollHandle, QColor(), 3);
  }
}

// Null when the application style is not a SkinnedStyle or when the window is not inside a dressed
// window.
const Skin* WornSkin(const QWidget* window) {
  const auto* style = qobject_cast<const SkinnedStyle*>(QApplication::style());
  return style ? style->skinOf(window) : nullptr;
}

}  // namespace ui
