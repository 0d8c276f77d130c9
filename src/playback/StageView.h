#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace playback {

// How the stage maps onto the control: the scale mode and the zoom.
class StageView {
 public:
  static constexpr int kShowAll = 0;  // the whole stage fits, proportions kept
  static constexpr int kNoScale = 3;  // the stage at its own size

  int scaleMode() const { return scaleMode_; }
  // A new scale mode starts from an unzoomed view.
  void setScaleMode(int mode);

  // Relative to the current view and cumulative: 200 shows twice the width
  // and height (content at half size), 40 shows 40 % (content 2.5 times
  // larger); 0 goes back to the unzoomed view.
  void zoom(int percent);
  void resetZoom() { zoom_ = 1.0; }
  double zoomFactor() const { return zoom_; }

  // From stage coordinates (twips) to control coordinates (pixels).
  QTransform stageToControl(const QRectF& stageTwips, const QSizeF& control) const;

 private:
  int scaleMode_ = kShowAll;
  double zoom_ = 1.0;  // visible width (and height) relative to the unzoomed view
};

}  // namespace playback
