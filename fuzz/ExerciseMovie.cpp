#include "ExerciseMovie.h"

#include <QImage>
#include <QPainter>

#include "swf/FrameImage.h"
#include "swf/Player.h"

MovieExercise exerciseMovie(const uint8_t* data, size_t size) {
  MovieExercise report;
  const std::unique_ptr<swf::Player> player = swf::Player::load({data, size});
  if (!player) return report;
  report.loaded = true;
  for (const swf::TagRecord& tag : player->movie().tags()) {
    // Every indexed tag body must lie inside the movie's data.
    if (size_t{tag.offset} + tag.length > player->movie().data().size()) __builtin_trap();
  }
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  const QTransform toImage = swf::stageToImage(player->movie(), 64);
  // Far into the middle of the stage, as a player zoomed in again and again
  // shows it: shapes many times larger than the view.
  const QTransform zoomed = toImage * QTransform::fromTranslate(-32, -24) * QTransform::fromScale(4096, 4096) *
                            QTransform::fromTranslate(32, 24);
  auto draw = [&](const QTransform& toDevice, bool clipped) {
    QPainter painter(&image);
    // As the player draws: only inside the stage's frame.
    if (clipped) painter.setClipRect(QRectF(3.5, 2.25, 50.5, 40));
    player->draw(painter, toDevice);
    report.frameCut = report.frameCut || player->renderer().lastFrameCut();
  };
  draw(toImage, false);
  // The pointer across the stage, pressed and released, and keys: buttons
  // and text fields take them.
  const QRectF stage = player->stageRect();
  for (int i = 0; i < 5; ++i) {
    const QPointF at(stage.left() + stage.width() * (i + 0.5) / 5, stage.top() + stage.height() * (i + 0.5) / 5);
    player->pointerMoved(at);
    player->pointerPressed(at);
    player->keyPressed(Qt::Key_A, QStringLiteral("a"));
    player->keyPressed(Qt::Key_Backspace, {});
    player->keyPressed(Qt::Key_Return, QStringLiteral("\r"));
    player->pointerReleased(at);
  }
  player->advanceFrames(3);
  report.tickBudgetMet = player->stage().budgetMet();
  draw(toImage, true);
  draw(zoomed, true);
  for (int slice = 0; slice < 4 && player->prepareSeeking(64); ++slice) {
  }
  player->gotoFrame(player->frameCount() - 1);
  report.seekBudgetMet = player->lastSeekCut();
  draw(toImage, false);
  player->gotoFrame(1);
  report.seekBudgetMet = report.seekBudgetMet || player->lastSeekCut();
  draw(zoomed, false);
  report.snapshotBytes = player->stage().snapshotBytes();
  report.flatCacheBytes = player->renderer().flatCacheBytes();
  return report;
}
