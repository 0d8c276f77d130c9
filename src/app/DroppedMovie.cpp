#include "app/DroppedMovie.h"

#include <QMimeData>
#include <QUrl>

namespace app {
namespace {

bool isWebLink(const QString& text) {
  return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

QString DroppedMovieAddress(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) {
      const QString path = url.toLocalFile();
      if (path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) return path;
    } else if (isWebLink(url.toString())) {
      return url.toString();
    }
  }
  if (data.hasText()) {
    const QString text = data.text().trimmed();
    if (isWebLink(text) && !text.contains(QLatin1Char('\n'))) return text;
  }
  return {};
}

}  // namespace app
