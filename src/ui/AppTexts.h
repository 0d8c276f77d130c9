#pragma once

#include <QString>

namespace ui {

// The application's title: the main window's caption, the title of its
// message boxes and of the about box.
inline const QString kAppTitle = QStringLiteral("Tevoraflash播放器");

// The filter of the dialogs that open and save movies.
inline const QString kMovieFileFilter = QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*");

}  // namespace ui
