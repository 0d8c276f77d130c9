// A folder of 500 movies in the local folder list: the time until the names
// show (limit 100 ms), and until every picture is made with an empty cache,
// against tevora-render writing the same 500 stills one after another
// (limit 2 x).
//   pictures_bench TEVORA_RENDER [COUNT]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "FeatureMovies.h"
#include "SwfWriter.h"
#include "library/FileListBox.h"
#include "library/MoviePictures.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString render = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;

  // The feature movies over and over, each file a little different.
  QTemporaryDir folder, cache, stills;
  const std::vector<swfwriter::FeatureMovie> kinds = swfwriter::allFeatureMovies();
  for (int i = 0; i < count; ++i) {
    const swfwriter::Bytes& bytes = kinds[i % kinds.size()].file;
    QFile f(folder.filePath(QStringLiteral("movie%1.swf").arg(i, 3, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }

  FileListBox list;
  library::MoviePictures pictures(&list, cache.path());
  list.resize(200, 400);
  QElapsedTimer clock;
  clock.start();
  list.setPath(folder.path());
  list.show();
  const int listed = list.ListCount();
  QCoreApplication::processEvents();
  const double namesMs = clock.nsecsElapsed() / 1e6;
  while (pictures.pending() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  const double picturesMs = clock.nsecsElapsed() / 1e6;

  clock.restart();
  for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
    QProcess p;
    p.start(render, {folder.filePath(name), QStringLiteral("-o"), stills.filePath(name + QStringLiteral(".png")),
                     QStringLiteral("--width"), QString::number(library::MoviePictures::kSize.width() * 2)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
      std::fprintf(stderr, "tevora-render failed on %s\n", qPrintable(name));
      return 1;
    }
  }
  const double renderMs = clock.nsecsElapsed() / 1e6;
  std::printf("%d movies listed: names shown after %.1f ms (limit 100 ms -> %.2f of it); every picture after %.0f ms\n",
              listed, namesMs, namesMs / 100, picturesMs);
  std::printf("tevora-render, the same %d stills one after another: %.0f ms; pictures %.2f x that; limit 2 x -> %.2f of it\n",
              count, renderMs, picturesMs / renderMs, picturesMs / renderMs / 2);
  return 0;
}
