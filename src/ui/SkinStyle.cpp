#include "ui/SkinStyle.h"

#include <QBrush>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <functional>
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

double luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A path a style sheet can name between quotes.
bool quotable(const QString& path) {
  for (QChar c : path) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

// A triangle pointing `direction` (0 left, 1 right, 2 up, 3 down).
QImage arrow(int direction, const QColor& color) {
  constexpr int kSide = 14;  // drawn at twice the size it is shown
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.translate(kSide / 2.0, kSide / 2.0);
  p.rotate(std::array{180, 0, 270, 90}[direction]);
  p.drawPolygon(QPolygonF({{-3.5, -6}, {4.5, 0}, {-3.5, 6}}));
  return image;
}

// Where arrow pictures are kept: the per-user cache, so that later starts
// find them made; else a folder kept while the program runs.
QString arrowFolder() {
  static const QString folder = [] {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
      const QString arrows = cache + QStringLiteral("/tevora/skin-arrows");
      if (QDir().mkpath(arrows) && quotable(arrows)) return arrows;
    }
    static QTemporaryDir temporary;
    return temporary.isValid() && quotable(temporary.path()) ? temporary.path() : QString();
  }();
  return folder;
}

}  // namespace

ArrowImages ScrollArrowImages(const QColor& color) {
  const QString folder = arrowFolder();
  // Made again if something tidied the files away meanwhile.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  QString files[4];
  const char* names[] = {"left", "right", "up", "down"};
  for (int d = 0; d < 4; ++d) {
    files[d] = folder + QStringLiteral("/arrow-%1-%2.png").arg(QLatin1String(names[d]), color.name().mid(1));
    if (QFileInfo::exists(files[d])) continue;
    // Written whole or not at all: another copy of the program may be
    // reading the same folder.
    QSaveFile file(files[d]);
    if (!file.open(QIODevice::WriteOnly) || !arrow(d, color).save(&file, "PNG") || !file.commit()) return {};
  }
  return {files[0], files[1], files[2], files[3]};
}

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

namespace {

using RuleWriter = std::function<void(const QString& selectors, const QString& body)>;

// The menu bar and the menus: all a menu bar's sheet holds.
void menuRules(const Skin& s, const RuleWriter& rule) {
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
  auto rule = [&](const QString& selectors, const QString& body) { sheet += selectors + QStringLiteral(" { ") + body + QStringLiteral(" }\n"); };
  // Qt reads a sheet once for each widget it is set on, and matches every
  // control below against all its rules: the menu bar gets only its own.
  if (part == SheetPart::MenuBar) {
    menuRules(s, rule);
    return sheet;
  }

  // The window itself, where the sheet is set on it (a dialog): its fill, or
  // its picture.
  QString windowFill = QStringLiteral("background: %1").arg(background(s.window));
  if (!s.windowImagePath.isEmpty() && quotable(s.windowImagePath)) {
    windowFill = QStringLiteral("background-image: url(\"%1\")").arg(s.windowImagePath);
  }
  rule(QStringLiteral("#%1").arg(windowName), windowFill);

  // Plain frames are the window's panels (.QFrame: not the labels and lists
  // that derive from QFrame).
  rule(QStringLiteral(".QFrame"),
          QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px")
              .arg(background(s.panel), css(s.panelBorder))
              .arg(s.panelRadius));
  rule(QStringLiteral("QLabel"), QStringLiteral("color: %1; background: transparent").arg(css(s.panelText)));
  rule(QStringLiteral("#%1 > QLabel").arg(windowName), QStringLiteral("color: %1; background: transparent").arg(css(s.windowText)));

  rule(QStringLiteral("QPushButton"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 0px 5px")
              .arg(background(s.button), css(s.buttonText), css(s.buttonBorder), radius));
  rule(QStringLiteral("QPushButton:hover"), QStringLiteral("background: %1").arg(background(s.buttonHover)));
  rule(QStringLiteral("QPushButton:pressed"), QStringLiteral("background: %1").arg(background(s.buttonPressed)));
  rule(QStringLiteral("QPushButton:focus"), QStringLiteral("border: 2px solid %1; padding: 0px 4px").arg(css(s.focus)));
  rule(QStringLiteral("QPushButton:disabled"),
          QStringLiteral("background: %1; color: %2").arg(css(s.buttonDisabled), css(s.buttonDisabledText)));

  const QString field = QStringLiteral("background: %1; color: %2; border: 1px solid %3; selection-background-color: %4; "
                                       "selection-color: %5")
                            .arg(css(s.field), css(s.fieldText), css(s.fieldBorder), css(s.selection), css(s.selectionText));
  rule(QStringLiteral("QLineEdit, QComboBox, QListWidget, QTextBrowser"), field);
  rule(QStringLiteral("QLineEdit:focus, QComboBox:focus, QListWidget:focus, QTextBrowser:focus"),
          QStringLiteral("border: 1px solid %1").arg(css(s.focus)));
  // The movie area draws its focus mark in its selection colour.
  rule(QStringLiteral("FlashPlayer"), QStringLiteral("selection-background-color: %1").arg(css(s.focus)));
  rule(QStringLiteral("QLineEdit:read-only"), QStringLiteral("background: %1").arg(background(s.panel)));
  rule(QStringLiteral("QComboBox QAbstractItemView"), field);

  rule(QStringLiteral("QTabWidget, QTabBar"), QStringLiteral("background: transparent"));
  rule(QStringLiteral("QTabWidget::pane"), QStringLiteral("border: 1px solid %1; background: %2").arg(css(s.panelBorder), background(s.panel)));
  rule(QStringLiteral("QTabBar::tab"),
          QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-bottom: none; padding: 3px 9px; "
                         "border-top-left-radius: %4px; border-top-right-radius: %4px")
              .arg(css(s.tab), css(s.tabText), css(s.panelBorder), radius));
  rule(QStringLiteral("QTabBar::tab:selected"), QStringLiteral("background: %1; color: %2").arg(css(s.tabSelected), css(s.tabSelectedText)));

  // "color" is the strip's text colour, in which it draws its pictures.
  rule(QStringLiteral("ToolStrip"), QStringLiteral("background: %1; color: %2; border-bottom: 1px solid %3")
                                           .arg(background(s.toolStrip), css(s.toolStripIcon), css(s.toolStripBorder)));
  rule(QStringLiteral("QToolButton"), QStringLiteral("background: transparent; border: 1px solid transparent; border-radius: 3px"));
  rule(QStringLiteral("QToolButton:hover"), QStringLiteral("background: %1; border: 1px solid %2").arg(css(s.toolHover), css(s.toolStripBorder)));
  rule(QStringLiteral("QToolButton:pressed"), QStringLiteral("background: %1; border: 1px solid %2").arg(css(s.toolHover), css(s.toolStripIcon)));


  // Scroll bars styled whole (a partly styled one loses its arrows); the
  // arrows are triangles drawn by borders.
  rule(QStringLiteral("QScrollBar:horizontal"),
          QStringLiteral("background: %1; border: 1px solid %2; height: 15px; margin: 0px 16px 0px 16px")
              .arg(css(s.scrollTrack), css(s.panelBorder)));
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
  rule(QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: none"));
  const ArrowImages arrows = ScrollArrowImages(s.buttonText);
  for (const auto& [subcontrol, file] : {std::pair{"left-arrow", arrows.left}, std::pair{"right-arrow", arrows.right},
                                         std::pair{"up-arrow", arrows.up}, std::pair{"down-arrow", arrows.down}}) {
    if (file.isEmpty()) continue;
    rule(QStringLiteral("QScrollBar::") + QLatin1String(subcontrol),
            QStringLiteral("image: url(\"%1\"); width: 7px; height: 7px").arg(file));
  }

  // The menus too: the movie's menu, and the menus of fields, lie in this
  // scope.
  menuRules(s, rule);
  return sheet;
}

}  // namespace ui
