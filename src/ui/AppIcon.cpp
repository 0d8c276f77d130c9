/*
 * Draws the program icon with QPainter on a 64-unit grid scaled to the requested size. The same
 * drawing fills a fixed-size image and backs a QIcon painted through PaintedIcon, which ignores
 * the colour it is given.
 */
#include "ui/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/PaintedIcon.h"

namespace ui {
namespace {

// The icon on a 64 x 64 grid: a red rounded square with a white "f".
void paintAppIcon(QPainter& p, double size) {
  // Everything below is in grid units: at size 32 the scale is 0.5, so the 7-unit pen draws 3.5
  // pixels wide.
  p.scale(size / 64.0, size / 64.0);
  QLinearGradient face(0, 0, 0, 64);
  face.setColorAt(0, QColor(0xE8, 0x3A, 0x2E));
  face.setColorAt(1, QColor(0x9E, 0x12, 0x14));
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);

  QPainterPath f;
  f.moveTo(22, 52);
  f.cubicTo(27, 40, 28, 26, 34, 18);
  f.cubicTo(38, 13, 44, 12, 48, 14);
  // moveTo starts a separate subpath for the crossbar, so it is not joined to the stem.
  f.moveTo(20, 32);
  f.lineTo(42, 32);
  p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(f);
}

}  // namespace

QImage AppIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; clearing it keeps the corners outside the rounded square
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paintAppIcon(p, size);
  return image;
}

QIcon AppIcon() {
  return PaintedIcon([](QPainter& p, double size, const QColor&) { paintAppIcon(p, size); });
}

}  // namespace ui
