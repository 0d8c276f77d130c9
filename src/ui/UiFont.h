#pragma once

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

// Makes the application's font draw the interface as above, unhinted.
void PreferChineseUiFonts();

}  // namespace ui
