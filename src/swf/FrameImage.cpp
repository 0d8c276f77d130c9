#include "swf/FrameImage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "swf/Limits.h"

namespace swf {
namespace {

// Passes a still may take to decode its bitmaps: enough for a frame of
// twelve of the largest.
constexpr int kMaxStillPasses = 12;

}  // namespace

QTransform stageToImage(const Movie& movie, int width, QSize* imageSize) {
  const Rect& stage = movie.header().stage;
  const double stageW = std::max<double>(1, stage.width() / 20.0);
  const double stageH = std::max<double>(1, stage.height() / 20.0);
  // Images are kept to a sane size whatever the stage or the request says.
  const int w = std::clamp(width > 0 ? width : static_cast<int>(std::lround(stageW)), 1, limits::kMaxImageSide);
  const double scale = w / stageW;
  const int h = std::clamp(static_cast<int>(std::lround(stageH * scale)), 1, limits::kMaxImageSide);
  if (imageSize) *imageSize = QSize(w, h);
  return QTransform::fromTranslate(-static_cast<double>(stage.xMin), -static_cast<double>(stage.yMin)) *
         QTransform::fromScale(scale / 20.0, scale / 20.0);
}

QImage renderFrame(Player& player, int frame, int width) {
  QSize size;
  const QTransform toImage = stageToImage(player.movie(), width, &size);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  const Rgb bg = player.background();
  player.gotoFrame(frame);
  // A still shows every bitmap: drawn again while some wait to be decoded
  // (a frame decodes a few large ones at most), as long as that helps.
  for (int pass = 0; pass < kMaxStillPasses; ++pass) {
    image.fill(QColor(bg.r, bg.g, bg.b));
    QPainter painter(&image);
    player.draw(painter, toImage);
    painter.end();
    if (!player.renderer().lastFrameWaitedForBitmaps()) break;
  }
  return image;
}

}  // namespace swf
