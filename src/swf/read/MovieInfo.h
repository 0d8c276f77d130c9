#pragma once

// A movie's header and tag counts as one JSON object, for the renderer
// tool's --info.

#include <QJsonObject>

#include "swf/read/Movie.h"

namespace swf {

// version, compression, fileLength, stage [xmin, xmax, ymin, ymax] (twips),
// width and height (pixels), frameRate, frameCount, background "#rrggbb" and
// tags {code: count}.
QJsonObject movieInfo(const Movie& movie);

}  // namespace swf
