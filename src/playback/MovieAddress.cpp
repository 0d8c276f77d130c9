/*
 * Turns a movie address into where to read it from. An empty address means none, and web addresses
 * become URLs. File URLs and absolute paths become files, and relative names are tried in the
 * current folder, then the application folder.
 */
#include "playback/MovieAddress.h"

#include <QDir>
#include <QFileInfo>

#include "settings/Endpoints.h"

namespace playback {

MovieSource ResolveMovieAddress(const QString& address, const QString& currentFolder,
                                const QString& applicationFolder) {
  if (address.isEmpty()) return {};
  if (settings::IsWebAddress(address)) {
    return {MovieSource::Kind::Web, {}, QUrl(address, QUrl::TolerantMode)};
  }
  if (address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
    return {MovieSource::Kind::File, QUrl(address).toLocalFile(), {}};
  }
  if (QDir::isAbsolutePath(address)) return {MovieSource::Kind::File, address, {}};

  const QString inCurrent = QDir(currentFolder).filePath(address);
  if (QFileInfo::exists(inCurrent)) return {MovieSource::Kind::File, inCurrent, {}};
  const QString inApplication = QDir(applicationFolder).filePath(address);
  if (QFileInfo::exists(inApplication)) return {MovieSource::Kind::File, inApplication, {}};
  // When neither folder has the file, the current-folder path is still returned, and the missing
  // file is left to the loader.
  return {MovieSource::Kind::File, inCurrent, {}};
}

}  // namespace playback
