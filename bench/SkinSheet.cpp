/*
 * Turns a ui::Skin into Qt style-sheet text. SkinStyleSheet appends one "selectors { body }" line
 * per rule through a local lambda, and menuRules writes through that same lambda, so its rules
 * land in the same string. Colours become #rrggbb names, and fills become either a plain colour or
 * a top-to-bottom qlineargradient. With SheetPart::MenuBar only the menu rules are returned.
 * Otherwise the window, panel, control, scroll bar and menu rules follow in a fixed order. Each
 * state rule (hover, pressed, focus, disabled) comes after its base rule, since among equally
 * specific rules Qt applies the later one.
 */
#include "SkinSheet.h"

#include <functional>

using ui::Skin;
using ui::SkinFill;

namespace {

// HexRgb gives "#rrggbb", dropping the colour's alpha.
QString css(const QColor& c) { return c.name(QColor::HexRgb); }

QString background(const SkinFill& f) {
  // A fill that is not a gradient uses only its top colour.
  if (!f.isGradient()) return css(f.top);
  // The gradient runs from y1:0 to y2:1 at constant x, so it is vertical: top colour at the top
  // edge, bottom colour at the bottom.
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(css(f.top), css(f.bottom));
}

}  // namespace

namespace {

using RuleWriter = std::function<void(const QString& selectors, const QString& body)>;

// The menu bar and the menus: all a menu bar's sheet holds.
void menuRules(const Skin& s, const RuleWriter& rule) {
  // Items below are transparent, so this fill shows through everywhere except the selected item.
  rule(QStringLiteral("QMenuBar"), QStringLiteral("background: %1; color: %2").arg(background(s.menuBar), css(s.menuBarText)));
  rule(QStringLiteral("QMenuBar::item"), QStringLiteral("background: transparent; color: %1; padding: 3px 8px").arg(css(s.menuBarText)));
  rule(QStringLiteral("QMenuBar::item:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.menuSelected), css(s.menuSelectedText)));
  rule(QStringLiteral("QMenu"), QStringLiteral("background: %1; color: %2; border: 1px solid %3").arg(css(s.menu), css(s.menuText), css(s.menuBorder)));
  rule(QStringLiteral("QMenu::item"), QStringLiteral("padding: 4px 24px 4px 24px; background: transparent"));
  rule(QStringLiteral("QMenu::item:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.menuSelected), css(s.menuSelectedText)));
  rule(QStringLiteral("QMenu::item:disabled"), QStringLiteral("color: %1; background: transparent").arg(css(s.menuDisabledText)));
  rule(QStringLiteral("QMenu::separator"), QStringLiteral("height: 1px; background: %1; margin: 3px 6px").arg(css(s.menuBorder)));
}

}  // namespace

QString SkinStyleSheet(const Skin& s, const QString& windowName, SheetPart part) {
  const QString radius = QString::number(s.buttonRadius);
  QString sheet;
  // Each call appends one rule on its own line, so the order of calls is the order of the sheet.
  auto rule = [&](const QString& selectors, const QString& body) { sheet += selectors + QStringLiteral(" { ") + body + QStringLiteral(" }\n"); };
  // Qt reads a sheet once for each widget it is set on, and matches every
  // control below against all its rules: the menu bar gets only its own.
  if (part == SheetPart::MenuBar) {
    // Returns early so the menu bar's sheet holds nothing but the menu rules.
    menuRules(s, rule);
    return sheet;
  }

  // The window itself, where the sheet is set on it (a dialog): its fill, or
  // its picture.
  QString windowFill = QStringLiteral("background: %1").arg(background(s.window));
  rule(QStringLiteral("#%1").arg(windowName), windowFill);

  // Plain frames are the window's panels (.QFrame: not the labels and lists
  // that derive from QFrame).
  rule(QStringLiteral(".QFrame"),
          QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px")
              .arg(background(s.panel), css(s.panelBorder))
              .arg(s.panelRadius));
  // Labels inside panels take the panel text colour. The next rule matches only labels that are
  // direct children of the named window and, being more specific, gives them windowText instead.
  rule(QStringLiteral("QLabel"), QStringLiteral("color: %1; background: transparent").arg(css(s.panelText)));
  rule(QStringLiteral("#%1 > QLabel").arg(windowName), QStringLiteral("color: %1; background: transparent").arg(css(s.windowText)));

  // Padding 0 5px with a 1px border leaves 6px on each side. The focus rule keeps that total.
  rule(QStringLiteral("QPushButton"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 0px 5px")
              .arg(background(s.button), css(s.buttonText), css(s.buttonBorder), radius));
  rule(QStringLiteral("QPushButton:hover"), QStringLiteral("background: %1").arg(background(s.buttonHover)));
  rule(QStringLiteral("QPushButton:pressed"), QStringLiteral("background: %1").arg(background(s.buttonPressed)));
  // On focus the border widens to 2px and the padding drops to 4px, so border plus padding stays
  // 6px and the button keeps its size.
  rule(QStringLiteral("QPushButton:focus"), QStringLiteral("border: 2px solid %1; padding: 0px 4px").arg(css(s.focus)));
  rule(QStringLiteral("QPushButton:disabled"),
          QStringLiteral("background: %1; color: %2").arg(css(s.buttonDisabled), css(s.buttonDisabledText)));

  const QString field = QStringLiteral("background: %1; color: %2; border: 1px solid %3; selection-background-color: %4; "
                                       "selection-color: %5")
                            .arg(css(s.field), css(s.fieldText), css(s.fieldBorder), css(s.selection), css(s.selectionText));
  // Text fields, combo boxes, lists and text browsers share one look. The rule for QComboBox
  // QAbstractItemView gives a combo's drop-down list the same look.
  rule(QStringLiteral("QLineEdit, QComboBox, QListWidget, QTextBrowser"), field);
  rule(QStringLiteral("QLineEdit:focus, QComboBox:focus, QListWidget:focus, QTextBrowser:focus"),
          QStringLiteral("border: 1px solid %1").arg(css(s.focus)));
  // The movie area draws its focus mark in its selection colour.
  rule(QStringLiteral("FlashPlayer"), QStringLiteral("selection-background-color: %1").arg(css(s.focus)));
  // Placed after the field rule, so read-only line edits take the panel fill instead of the field
  // colour.
  rule(QStringLiteral("QLineEdit:read-only"), QStringLiteral("background: %1").arg(background(s.panel)));
  rule(QStringLiteral("QComboBox QAbstractItemView"), field);

  rule(QStringLiteral("QTabWidget, QTabBar"), QStringLiteral("background: transparent"));
  rule(QStringLiteral("QTabWidget::pane"), QStringLiteral("border: 1px solid %1; background: %2").arg(css(s.panelBorder), background(s.panel)));
  // %4 appears twice and both are filled with the button radius, so only the top corners are
  // rounded. With no bottom border, the tab meets the pane below it.
  rule(QStringLiteral("QTabBar::tab"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-bottom: none; padding: 3px 9px; "
                         "border-top-left-radius: %4px; border-top-right-radius: %4px")
              .arg(css(s.tab), css(s.tabText), css(s.panelBorder), radius));
  rule(QStringLiteral("QTabBar::tab:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.tabSelected), css(s.tabSelectedText)));

  // "color" is the strip's text colour, in which it draws its pictures.
  rule(QStringLiteral("ToolStrip"), QStringLiteral("background: %1; color: %2; border-bottom: 1px solid %3")
                                           .arg(background(s.toolStrip), css(s.toolStripIcon), css(s.toolStripBorder)));
  // The transparent 1px border keeps hover and pressed, which colour that border, from shifting
  // the button's content.
  rule(QStringLiteral("QToolButton"), QStringLiteral("background: transparent; border: 1px solid transparent; border-radius: 3px"));
  rule(QStringLiteral("QToolButton:hover"), QStringLiteral("background: %1; border: 1px solid %2").arg(css(s.toolHover), css(s.toolStripBorder)));
  rule(QStringLiteral("QToolButton:pressed"), QStringLiteral("background: %1; border: 1px solid %2").arg(css(s.toolHover), css(s.toolStripIcon)));


  // Scroll bars styled whole (a partly styled one loses its arrows); the
  // arrows are triangles drawn by borders.
  rule(QStringLiteral("QScrollBar:horizontal"),
          QStringLiteral("background: %1; border: 1px solid %2; height: 15px; margin: 0px 16px 0px 16px")
              .arg(css(s.scrollTrack), css(s.panelBorder)));
  // The 16px margins at each end of the track leave room for the 15px arrow buttons. The add-line
  // and sub-line rules below place those buttons in the margin through subcontrol-origin: margin.
  rule(QStringLiteral("QScrollBar:vertical"),
          QStringLiteral("background: %1; border: 1px solid %2; width: 15px; margin: 16px 0px 16px 0px")
              .arg(css(s.scrollTrack), css(s.panelBorder)));
  rule(QStringLiteral("QScrollBar::handle"),
          QStringLiteral("background: %1; border-radius: 3px; margin: 2px; min-width: 18px; min-height: 18px").arg(css(s.scrollHandle)));
  rule(QStringLiteral("QScrollBar::handle:hover"), QStringLiteral("background: %1").arg(css(s.scrollHandleHover)));
  rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
          QStringLiteral("background: %1; border: 1px solid %2").arg(background(s.button), css(s.panelBorder)));
  rule(QStringLiteral("QScrollBar::add-line:horizontal"), QStringLiteral("width: 15px; subcontrol-position: right; subcontrol-origin: margin"));
  rule(QStringLiteral("QScrollBar::sub-line:horizontal"), QStringLiteral("width: 15px; subcontrol-position: left; subcontrol-origin: margin"));
  rule(QStringLiteral("QScrollBar::add-line:vertical"), QStringLiteral("height: 15px; subcontrol-position: bottom; subcontrol-origin: margin"));
  rule(QStringLiteral("QScrollBar::sub-line:vertical"), QStringLiteral("height: 15px; subcontrol-position: top; subcontrol-origin: margin"));
  // With no page background, the track colour shows on both sides of the handle.
  rule(QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: none"));
  // The menus too: the movie's menu, and the menus of fields, lie in this
  // scope.
  menuRules(s, rule);
  // Ends with the menu rules, so they are last in the whole sheet too.
  return sheet;
}

