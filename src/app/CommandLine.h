#pragma once

#include <QString>

namespace app {

// The program's arguments joined by one blank, exactly as received: the
// whole text is the movie to open (quotes stay, nothing is trimmed).
QString CommandLineText(int argc, const char* const* argv);

}  // namespace app
