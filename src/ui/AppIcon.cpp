#include "ui/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

QImage AppIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);

  QLinearGradient face(0, 0, 0, 64);
  face.setColorAt(0, QColor(0xE8, 0x3A, 0x2E));
  face.setColorAt(1, QColor(0x9E, 0x12, 0x14));
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);

  // A stylised "f" sweeping up, as a stroke.
  QPainterPath f;
  f.moveTo(22, 52);
  f.cubicTo(27, 40, 28, 26, 34, 18);
  f.cubicTo(38, 13, 44, 12, 48, 14);
  QPainterPath bar;
  bar.moveTo(20, 32);
  bar.lineTo(42, 32);
  QPen pen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(f);
  p.drawPath(bar);
  return image;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
  return icon;
}

}  // namespace ui
