#pragma once

#include <QString>

class QMimeData;

namespace app {

// The movie address something dropped on the window carries: its first
// local ".swf" file (any case) or http(s) link, as a link or as text; ""
// when it carries none.
QString DroppedMovieAddress(const QMimeData& data);

}  // namespace app
