/*
 * Keeps the scale mode and a cumulative zoom, and builds the stage-to-control transform from them.
 */
#include "playback/StageView.h"

#include <algorithm>

namespace playback {
namespace {

constexpr double kTwipsPerPixel = 20.0;
constexpr double kMinZoom = 1.0 / 4096;
constexpr double kMaxZoom = 4096;

}  // namespace

void StageView::setScaleMode(int mode) {
  // Any value other than kNoScale becomes kShowAll.
  scaleMode_ = mode == kNoScale ? kNoScale : kShowAll;
  resetZoom();
}

void StageView::zoom(int percent) {
  if (percent <= 0) {
    resetZoom();
    return;
  }
  // The clamp keeps repeated zooming from reaching zero or overflowing.
  zoom_ = std::clamp(zoom_ * percent / 100.0, kMinZoom, kMaxZoom);
}

QTransform StageView::stageToControl(const QRectF& stage, const QSizeF& control) const {
  if (stage.width() <= 0 || stage.height() <= 0 || control.isEmpty()) return {};
  double scale = 1.0 / kTwipsPerPixel;
  if (scaleMode_ == kShowAll) {
    scale = std::min(control.width() / stage.width(), control.height() / stage.height());
  }
  // Example: an 11000×8000-twip stage in a 550×400 control fits at 0.05. A zoom of 2 gives 0.025,
  // showing twice the width.
  scale /= zoom_;
  // The stage centre stays in the control's centre whatever the scale.
  QTransform t;
  t.translate(control.width() / 2, control.height() / 2);
  t.scale(scale, scale);
  t.translate(-stage.center().x(), -stage.center().y());
  return t;
}

}  // namespace playback
