#include "ui/SkinStyle.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPixmap>
#include <cmath>

namespace ui {
namespace {

QString css(const QColor& c) { return c.name(QColor::HexRgb); }

QString background(const SkinFill& f) {
  if (!f.isGradient()) return css(f.top);
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(css(f.top), css(f.bottom));
}

QBrush brush(const SkinFill& f) {
  if (!f.isGradient()) return QBrush(f.top);
  QLinearGradient g(0, 0, 0, 1);
  g.setCoordinateMode(QGradient::ObjectBoundingMode);
  g.setColorAt(0, f.top);
  g.setColorAt(1, f.bottom);
  return QBrush(g);
}

// Every selector of `selectors` (a comma-separated list) inside each scope.
QString scoped(const QStringList& scopes, const QString& selectors) {
  QStringList out;
  for (const QString& scope : scopes) {
    for (const QString& s : selectors.split(QLatin1Char(','))) out.append(QLatin1Char('#') + scope + QLatin1Char(' ') + s.trimmed());
  }
  return out.join(QStringLiteral(", "));
}

double luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette SkinPalette(const Skin& s) {
  QPalette p;
  const QBrush window = s.windowImage.isNull() ? brush(s.window) : QBrush(QPixmap::fromImage(s.windowImage));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setBrush(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, s.windowText);
    p.setColor(group, QPalette::Base, s.field);
    p.setColor(group, QPalette::AlternateBase, s.panel.top);
    p.setColor(group, QPalette::Text, s.fieldText);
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
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, s.buttonDisabledText);
  }
  return p;
}

QString SkinStyleSheet(const Skin& s, const QString& windowName, const QStringList& scopes) {
  const QString radius = QString::number(s.buttonRadius);
  QString sheet;
  auto rule = [&](const QString& selectors, const QString& body) { sheet += selectors + QStringLiteral(" { ") + body + QStringLiteral(" }\n"); };
  auto inScope = [&](const QString& selectors, const QString& body) { rule(scoped(scopes, selectors), body); };

  // Plain frames are the window's panels (.QFrame: not the labels and lists
  // that derive from QFrame).
  inScope(QStringLiteral(".QFrame"),
          QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px")
              .arg(background(s.panel), css(s.panelBorder))
              .arg(s.panelRadius));
  inScope(QStringLiteral("QLabel"), QStringLiteral("color: %1; background: transparent").arg(css(s.panelText)));
  rule(QStringLiteral("#%1 > QLabel").arg(windowName), QStringLiteral("color: %1; background: transparent").arg(css(s.windowText)));

  inScope(QStringLiteral("QPushButton"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 0px 5px")
              .arg(background(s.button), css(s.buttonText), css(s.buttonBorder), radius));
  inScope(QStringLiteral("QPushButton:hover"), QStringLiteral("background: %1").arg(background(s.buttonHover)));
  inScope(QStringLiteral("QPushButton:pressed"), QStringLiteral("background: %1").arg(background(s.buttonPressed)));
  inScope(QStringLiteral("QPushButton:focus"), QStringLiteral("border: 2px solid %1; padding: 0px 4px").arg(css(s.focus)));
  inScope(QStringLiteral("QPushButton:disabled"),
          QStringLiteral("background: %1; color: %2").arg(css(s.buttonDisabled), css(s.buttonDisabledText)));

  const QString field = QStringLiteral("background: %1; color: %2; border: 1px solid %3; selection-background-color: %4; "
                                       "selection-color: %5")
                            .arg(css(s.field), css(s.fieldText), css(s.fieldBorder), css(s.selection), css(s.selectionText));
  inScope(QStringLiteral("QLineEdit, QComboBox, QListWidget, QTextBrowser"), field);
  inScope(QStringLiteral("QLineEdit:focus, QComboBox:focus, QListWidget:focus, QTextBrowser:focus"),
          QStringLiteral("border: 1px solid %1").arg(css(s.focus)));
  inScope(QStringLiteral("QLineEdit:read-only"), QStringLiteral("background: %1").arg(background(s.panel)));
  inScope(QStringLiteral("QComboBox QAbstractItemView"), field);

  inScope(QStringLiteral("QTabWidget::pane"), QStringLiteral("border: 1px solid %1; background: %2").arg(css(s.panelBorder), background(s.panel)));
  inScope(QStringLiteral("QTabBar::tab"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-bottom: none; padding: 3px 9px; "
                         "border-top-left-radius: %4px; border-top-right-radius: %4px")
              .arg(css(s.tab), css(s.tabText), css(s.panelBorder), radius));
  inScope(QStringLiteral("QTabBar::tab:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.tabSelected), css(s.tabSelectedText)));

  inScope(QStringLiteral("ToolStrip"), QStringLiteral("background: %1; border-bottom: 1px solid %2").arg(background(s.toolStrip), css(s.toolStripBorder)));
  inScope(QStringLiteral("QToolButton"), QStringLiteral("background: transparent; border: 1px solid transparent; border-radius: 3px"));
  inScope(QStringLiteral("QToolButton:hover"), QStringLiteral("background: %1; border: 1px solid %2").arg(css(s.toolHover), css(s.toolStripBorder)));
  inScope(QStringLiteral("QToolButton:pressed"), QStringLiteral("background: %1").arg(css(s.selection)));

  inScope(QStringLiteral("QScrollBar"), QStringLiteral("background: %1").arg(css(s.scrollTrack)));

  // The menu bar is a scope of its own; its menus, and the movie's menu,
  // lie inside the scopes.
  for (const QString& scope : scopes) {
    rule(QStringLiteral("QMenuBar#%1").arg(scope), QStringLiteral("background: %1; color: %2").arg(background(s.menuBar), css(s.menuBarText)));
    rule(QStringLiteral("QMenuBar#%1::item").arg(scope), QStringLiteral("background: transparent; color: %1; padding: 3px 8px").arg(css(s.menuBarText)));
    rule(QStringLiteral("QMenuBar#%1::item:selected").arg(scope),
         QStringLiteral("background: %1; color: %2").arg(css(s.menuSelected), css(s.menuSelectedText)));
  }
  inScope(QStringLiteral("QMenu"), QStringLiteral("background: %1; color: %2; border: 1px solid %3").arg(css(s.menu), css(s.menuText), css(s.menuBorder)));
  inScope(QStringLiteral("QMenu::item"), QStringLiteral("padding: 4px 24px 4px 24px; background: transparent"));
  inScope(QStringLiteral("QMenu::item:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.menuSelected), css(s.menuSelectedText)));
  inScope(QStringLiteral("QMenu::item:disabled"), QStringLiteral("color: %1; background: transparent").arg(css(s.menuDisabledText)));
  inScope(QStringLiteral("QMenu::separator"), QStringLiteral("height: 1px; background: %1; margin: 3px 6px").arg(css(s.menuBorder)));
  return sheet;
}

}  // namespace ui
