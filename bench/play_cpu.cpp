// Playing: a 24 fps, 550 x 400 movie of 300 outlined shapes, all moving and
// turning every frame, plays in the player control on the offscreen platform.
//
//   play_cpu [SECONDS [GRADIENT_PERCENT]]     (defaults 10 and 25)
//
// Prints the process's CPU time as a share of one core and its ratio to the
// 15 % limit.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "BenchMovies.h"
#include "playback/FlashPlayer.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  const int gradientPercent = argc > 2 ? std::clamp(atoi(argv[2]), 0, 100) : 25;
  QTemporaryDir dir;
  const QString path = dir.filePath("animated.swf");
  const swfwriter::Bytes movie = bench::animatedMovie(300, 240, 24, gradientPercent);
  swfwriter::writeFile(path.toStdString(), movie);

  FlashPlayer player;
  player.resize(550, 400);
  player.show();
  player.setMovie(path);
  int frames = 0;
  QObject::connect(&player, &FlashPlayer::frameChanged, [&] { ++frames; });
  // One second to settle (first drawing builds the shapes), then measure.
  QElapsedTimer wall;
  double cpuStart = 0;
  QTimer::singleShot(1000, [&] {
    cpuStart = cpuSeconds();
    wall.start();
    frames = 0;
  });
  QTimer::singleShot(1000 + seconds * 1000, [&] { app.quit(); });
  app.exec();
  const double share = (cpuSeconds() - cpuStart) / (wall.nsecsElapsed() / 1e9);
  std::printf("300 shapes, %d %% with gradient fills\n", gradientPercent);
  std::printf("frames shown %d in %d s (%.1f fps)\n", frames, seconds, frames / (wall.nsecsElapsed() / 1e9));
  std::printf("cpu %.1f %% of one core; limit 15 %%; ratio_to_limit %.2f\n", share * 100, share / 0.15);
  return 0;
}
