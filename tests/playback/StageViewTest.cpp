/*
 * Checks the transform StageView builds from a stage rectangle in twips to a control size in
 * pixels. It covers show-all fitting, no scaling, relative zoom, and sizes that cannot be mapped.
 */
#include <gtest/gtest.h>

#include "playback/StageView.h"

using playback::StageView;

namespace {

const QRectF kStage(0, 0, 11000, 8000);  // 550 x 400 pixels

// Maps the stage rectangle through the transform to find where it lands in the control.
QRectF shown(const StageView& v, QSizeF control) { return v.stageToControl(kStage, control).mapRect(kStage); }

}  // namespace

TEST(StageView, ShowAllFitsKeepingProportionsCentred) {
  StageView v;
  // In a 1100×400 control, height limits the fit: 8000 twips become 400 pixels, so the stage is
  // 550×400, centred with (1100 − 550) / 2 = 275 on the left.
  EXPECT_EQ(shown(v, {1100, 400}), QRectF(275, 0, 550, 400));
  // In a 275-wide control, width limits the fit instead: 275×200, centred with (400 − 200) / 2 =
  // 100 above.
  EXPECT_EQ(shown(v, {275, 400}), QRectF(0, 100, 275, 200));
}

TEST(StageView, NoScaleShowsTheStageAtItsOwnSizeCentred) {
  StageView v;
  v.setScaleMode(StageView::kNoScale);
  EXPECT_EQ(shown(v, {1000, 500}), QRectF(225, 50, 550, 400));
  // A control smaller than the stage still centres it, which gives negative offsets: (275 − 550) /
  // 2 = −137.5.
  EXPECT_EQ(shown(v, {275, 200}), QRectF(-137.5, -100, 550, 400));
}

TEST(StageView, ZoomIsRelativeAndCumulative) {
  StageView v;
  v.setScaleMode(StageView::kNoScale);
  v.zoom(200);  // twice the area: content at half size
  EXPECT_EQ(shown(v, {1000, 500}).size(), QSizeF(275, 200));
  v.zoom(200);
  EXPECT_EQ(shown(v, {1000, 500}).size(), QSizeF(137.5, 100));
  v.zoom(0);  // back to the unzoomed view
  v.zoom(40);  // 40 %: content 2.5 times larger
  EXPECT_EQ(shown(v, {1000, 500}).size(), QSizeF(1375, 1000));
  // Zoom keeps the content centred on the control's middle, 1000 / 2 and 500 / 2.
  EXPECT_EQ(shown(v, {1000, 500}).center(), QPointF(500, 250));

  v.setScaleMode(StageView::kShowAll);  // a new scale mode starts unzoomed
  EXPECT_EQ(shown(v, {1100, 400}), QRectF(275, 0, 550, 400));
}

TEST(StageView, DegenerateSizesGiveNoTransformInsteadOfNonsense) {
  StageView v;
  EXPECT_TRUE(v.stageToControl(QRectF(0, 0, 0, 8000), {100, 100}).isIdentity());
  EXPECT_TRUE(v.stageToControl(kStage, {0, 0}).isIdentity());
  for (int i = 0; i < 100; ++i) v.zoom(1);  // stays finite however far it goes
  EXPECT_TRUE(std::isfinite(v.stageToControl(kStage, {100, 100}).m11()));
}
