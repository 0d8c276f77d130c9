#pragma once

#include <fontconfig/fontconfig.h>

#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// The common Chinese UI fonts, in the order they are preferred.
QStringList ChineseUiFamilies();

// The families the interface's text is drawn in. The interface is Chinese:
// the first installed Chinese UI font draws all of it, Latin letters too, so
// a line of mixed text has one face and no fallback font is ever looked for.
// With none of them installed, the desktop's own font comes first and the
// Chinese fonts are named after it.
QStringList UiFontFamilies(const QString& desktopFamily, const std::function<bool(const QString&)>& installed);

// Reads the system's and the user's font configuration and the installed
// fonts, the way fontconfig does on its first use, and makes them current.
// Fontconfig's own first use also reads every configuration file shipped but
// not enabled, only to describe them to listing tools: on a usual system that
// is almost half its start-up. When the configuration cannot be read so, this
// leaves it to fontconfig's own loading, with its fallbacks.
void LoadFontConfiguration();
// The configuration as read above, not made current; nullptr when it cannot
// be read (the caller owns it, to give back with FcConfigDestroy).
FcConfig* ReadFontConfiguration();

// Makes the application's font draw the interface as above, unhinted.
void PreferChineseUiFonts();

}  // namespace ui
