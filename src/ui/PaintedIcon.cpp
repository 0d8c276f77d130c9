/*
 * Provides icons that a painting function draws each time Qt asks for them, instead of loading
 * them from image files. PaintedIconEngine wraps an IconPainter and an optional colour. QIcon
 * calls its paint or scaledPixmap; the engine picks the colour from the mode and the palette,
 * centres a square of the shorter side in the target rect and hands that square to the painter.
 * GlyphIcon supplies a painter that draws one of the fixed Glyph shapes on a 16-unit grid scaled
 * to the square.
 */
#include "ui/PaintedIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace ui {
namespace {

class PaintedIconEngine : public QIconEngine {
 public:
  PaintedIconEngine(IconPainter paint, QColor color) : paint_(std::move(paint)), color_(color) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QGuiApplication::palette();
    // Without a colour of its own, the engine reads the application palette's window-text colour
    // at paint time, so a palette change shows at the next paint.
    QColor color = mode == QIcon::Disabled ? palette.color(QPalette::Disabled, QPalette::WindowText)
                                           : palette.color(QPalette::Active, QPalette::WindowText);
    // A colour of its own, when disabled, keeps its red, green and blue but gets alpha 110 of 255,
    // instead of switching to the palette's disabled colour.
    if (color_.isValid()) color = mode == QIcon::Disabled ? QColor(color_.red(), color_.green(), color_.blue(), 110) : color_;
    const double side = std::min(rect.width(), rect.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Example: a 24 x 16 rect gives side 16 and shifts x by (24 - 16) / 2 = 4, so the square sits
    // centred in the rect.
    painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    paint_(*painter, side, color);
    // Restoring undoes the translation, antialiasing and any scale or rotation the painter
    // function applied, so none of them leaks into the caller's painter.
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // The pixmap has size * scale device pixels but reports size in logical units through its
    // pixel ratio, so painting in logical coordinates fills it at full resolution. Example: size
    // 16 at scale 2 gives a 32 x 32 pixmap. The transparent fill lets anything the glyph leaves
    // uncovered show through.
    QPixmap pm(size * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(), size), mode, state);
    return pm;
  }

  // QIcon copies its engine through clone, so each copy gets the same painter function and colour.
  QIconEngine* clone() const override { return new PaintedIconEngine(paint_, color_); }

 private:
  IconPainter paint_;
  QColor color_;
};

// Glyphs are drawn on a 16 x 16 grid and scaled to the icon's size.
void onGrid(QPainter& p, double size) { p.scale(size / 16.0, size / 16.0); }

// A triangle that spans x from left to right and y from 3 to 13 on the grid, with its tip at y 8
// on the right or the left side.
QPolygonF triangle(double left, double right, bool pointsRight) {
  return pointsRight ? QPolygonF({{left, 3}, {right, 8}, {left, 13}}) : QPolygonF({{right, 3}, {left, 8}, {right, 13}});
}

void drawGlyph(Glyph glyph, QPainter& p, double size, const QColor& color) {
  // The brush starts in the chosen colour. Open and Save switch to fixed colours of their own, so
  // only the other glyphs follow the palette or the given colour.
  onGrid(p, size);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  switch (glyph) {
    case Glyph::Open: {
      p.setBrush(QColor(0xE8, 0xB0, 0x3A));
      p.drawRoundedRect(QRectF(1, 3, 6, 3), 1, 1);
      p.drawRoundedRect(QRectF(1, 4.5, 14, 9.5), 1.2, 1.2);
      p.setBrush(QColor(0xF6, 0xD0, 0x6A));
      p.drawPolygon(QPolygonF({{3, 7}, {15.5, 7}, {14, 14}, {1, 14}}));
      break;
    }
    case Glyph::Save: {
      p.setBrush(QColor(0x2F, 0x5F, 0xA8));
      p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 1.5, 8, 5));
      p.drawRect(QRectF(3.5, 9, 9, 5.5));
      p.setBrush(QColor(0x2F, 0x5F, 0xA8));
      p.drawRect(QRectF(9.5, 2.5, 1.5, 3));
      break;
    }
    case Glyph::Play:
      p.drawPolygon(QPolygonF({{4, 2.5}, {13.5, 8}, {4, 13.5}}));
      break;
    case Glyph::Stop:
      p.drawRect(QRectF(3.5, 3.5, 9, 9));
      break;
    case Glyph::First:
      p.drawRect(QRectF(2.5, 3, 2, 10));
      p.drawPolygon(triangle(4.5, 13.5, false));
      break;
    case Glyph::Back:
      p.drawPolygon(triangle(1, 8, false));
      p.drawPolygon(triangle(8, 15, false));
      break;
    case Glyph::Forward:
      p.drawPolygon(triangle(1, 8, true));
      p.drawPolygon(triangle(8, 15, true));
      break;
    case Glyph::Last:
      p.drawPolygon(triangle(2.5, 11.5, true));
      p.drawRect(QRectF(11.5, 3, 2, 10));
      break;
    case Glyph::MoreRight:
    case Glyph::MoreDown: {
      // Two chevrons, ">>" or turned a quarter to point down.
      if (glyph == Glyph::MoreDown) {
        // Rotating 90 degrees maps a grid point (x, y) to (-y, x), which lies off the grid.
        // Translating by 16 first brings it back to (16 - y, x). Example: the tip (12.5, 8) lands
        // at (8, 12.5), pointing down.
        p.translate(16, 0);
        p.rotate(90);
      }
      p.setBrush(Qt::NoBrush);
      // The chevrons are stroked with a 1.6-unit round pen in the glyph colour, not filled.
      p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({{3.5, 4}, {7.5, 8}, {3.5, 12}}));
      p.drawPolyline(QPolygonF({{8.5, 4}, {12.5, 8}, {8.5, 12}}));
      break;
    }
  }
}

}  // namespace

QIcon PaintedIcon(IconPainter paint, const QColor& color) {
  // The QIcon takes the new engine and owns it from then on.
  return QIcon(new PaintedIconEngine(std::move(paint), color));
}

QIcon GlyphIcon(Glyph glyph, const QColor& color) {
  return PaintedIcon([glyph](QPainter& p, double size, const QColor& c) { drawGlyph(glyph, p, size, c); }, color);
}

}  // namespace ui
