#pragma once

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "SwfWriter.h"
#include "swf/FrameImage.h"
#include "swf/Player.h"

namespace swfwriter {

// A written movie as the engine reads it; null if it does not load.
inline std::shared_ptr<const swf::Movie> movieOf(const Bytes& file) { return swf::Movie::load(file); }

// Frame `frame` of a written movie as the player shows it, at the stage's size.
inline QImage stillOf(const Bytes& file, int frame) {
  swf::Player player(movieOf(file));
  return swf::renderFrame(player, frame);
}

// How far two pictures of the same size differ, channel by channel: the
// largest difference, and how many pixels differ by more than `tolerance`.
struct ImageDifference {
  int worstChannel = 0;
  int pixelsOver = 0;
};

inline ImageDifference compareImages(const QImage& a, const QImage& b, int tolerance) {
  ImageDifference d;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int worst = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                  std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
      d.worstChannel = std::max(d.worstChannel, worst);
      if (worst > tolerance) ++d.pixelsOver;
    }
  }
  return d;
}

}  // namespace swfwriter
