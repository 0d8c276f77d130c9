#include "ExerciseMovie.h"

#include <QImage>
#include <QPainter>

#include "swf/FrameImage.h"
#include "swf/MovieDefinition.h"
#include "swf/MoviePlayback.h"
#include "swf/Renderer.h"

void exerciseMovie(const uint8_t* data, size_t size) {
  const auto movie = swf::Movie::load({data, size});
  if (!movie) return;
  for (const swf::TagRecord& tag : movie->tags()) {
    // Every indexed tag body must lie inside the movie's data.
    if (size_t{tag.offset} + tag.length > movie->data().size()) __builtin_trap();
  }
  const auto definition = std::make_shared<const swf::MovieDefinition>(movie);
  swf::MoviePlayback playback(definition);
  swf::Renderer renderer(*definition);
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  const QTransform toImage = swf::stageToImage(*movie, 64);
  auto draw = [&](bool clipped = false) {
    QPainter painter(&image);
    // As the player draws: only inside the stage's frame.
    if (clipped) painter.setClipRect(QRectF(3.5, 2.25, 50.5, 40));
    renderer.draw(painter, playback.stage().displayList(), toImage);
  };
  draw();
  playback.advance(3);
  draw(true);
  for (int slice = 0; slice < 4 && playback.prepareSeeking(64); ++slice) {
  }
  playback.gotoFrame(playback.frameCount() - 1);
  draw();
  playback.gotoFrame(1);
  draw();
}
