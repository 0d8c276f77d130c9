#pragma once

// Stills of a movie: a frame drawn into an image, as the player shows it.

#include <QImage>
#include <QSize>
#include <QTransform>

#include "swf/Player.h"

namespace swf {

// The stage scaled to `width` pixels (height in the stage's proportions;
// width <= 0: the stage's own width) as a transform from twips.
QTransform stageToImage(const Movie& movie, int width, QSize* imageSize = nullptr);

// Frame `frame` (clamped to the movie) after playing from the start, on the
// stage colour, `width` pixels wide. Leaves the player halted on that frame.
QImage renderFrame(Player& player, int frame, int width = 0);

}  // namespace swf
