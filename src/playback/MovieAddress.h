#pragma once

#include <QString>
#include <QUrl>

namespace playback {

// Where a movie address points. The address itself is kept unchanged by the
// player; this only says where to read the bytes from.
struct MovieSource {
  enum class Kind { None, File, Web };
  Kind kind = Kind::None;
  QString path;  // Kind::File
  QUrl url;      // Kind::Web
};

// "" is no movie; "http://" and "https://" addresses are fetched; "file://"
// URLs and absolute paths are files; a relative name is looked up in the
// current folder, then in the application folder.
MovieSource ResolveMovieAddress(const QString& address, const QString& currentFolder,
                                const QString& applicationFolder);

}  // namespace playback
