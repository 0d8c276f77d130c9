/*
 * Takes the movie address from dropped data: its URLs are tried in order, and then its trimmed
 * text.
 */
#include "app/DroppedMovie.h"

#include <QMimeData>
#include <QUrl>

#include "settings/Endpoints.h"

namespace app {
QString DroppedMovieAddress(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) {
      const QString path = url.toLocalFile();
      if (path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) return path;
    } else if (settings::IsWebAddress(url.toString())) {
      return url.toString();
    }
  }
  // This is reached only when no URL qualified. Text spanning several lines is refused as a whole.
  if (data.hasText()) {
    const QString text = data.text().trimmed();
    if (settings::IsWebAddress(text) && !text.contains(QLatin1Char('\n'))) return text;
  }
  return {};
}

}  // namespace app
