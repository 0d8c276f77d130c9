// Plays one of the hostile movies as the player does and reports the
// slowest tick, the slowest frame drawn and the peak memory, against their
// limits (50 ms, 50 ms, 200 MB).
//
//   hostile_play NAME [TICKS]        NAME: label_flood, curve_flood, ...
//   hostile_play --file MOVIE.swf [TICKS]
//
// One movie per process, so the peak memory is that movie's.

#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostileMovies.h"
#include "Resources.h"
#include "playback/PooledPaint.h"
#include "swf/FrameImage.h"
#include "swf/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: hostile_play NAME [TICKS] | --file MOVIE.swf [TICKS]\n", stderr);
    return 2;
  }
  std::string name = argv[1];
  swfwriter::Bytes file;
  int argi = 2;
  if (name == "--file" && argc > 2) {
    QFile f(argv[2]);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = f.readAll();
    file.assign(bytes.begin(), bytes.end());
    name = argv[2];
    argi = 3;
  } else {
    for (swfwriter::FeatureMovie& m : swfwriter::allHostileMovies()) {
      if (m.name == name) file = std::move(m.file);
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "no movie %s\n", name.c_str());
    return 2;
  }
  const int ticks = argc > argi ? std::max(1, std::atoi(argv[argi])) : 24;
  const long baseKb = static_cast<long>(residentBytes() / 1024);

  auto start = Clock::now();
  const auto player = swf::Player::load(file);
  const double loadMs = msSince(start);
  if (!player) return 1;

  // As the player control draws: an opaque image 550 pixels wide, clipped
  // to the stage, on a pool thread.
  QSize size;
  const QTransform toImage = swf::stageToImage(player->movie(), 550, &size);
  QImage image(size, QImage::Format_RGB32);
  double slowestTick = 0, slowestDraw = 0, slowestSeek = 0;
  std::vector<double> tickTimes, drawTimes;
  bool cut = false;
  auto draw = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    player->draw(painter, toImage);
  };
  for (int i = 0; i < ticks; ++i) {
    start = Clock::now();
    player->advanceFrames(1);
    tickTimes.push_back(msSince(start));
    slowestTick = std::max(slowestTick, tickTimes.back());
    start = Clock::now();
    playback::runInPaintPool(draw);
    drawTimes.push_back(msSince(start));
    slowestDraw = std::max(slowestDraw, drawTimes.back());
    cut = cut || player->renderer().lastFrameCut();
  }
  // Seeking, as the frame bar does, after the idle preparation.
  start = Clock::now();
  while (player->prepareSeeking(64)) {
  }
  const double prepareMs = msSince(start);
  for (int frame : {player->frameCount() - 1, player->frameCount() / 2, 1}) {
    start = Clock::now();
    player->gotoFrame(frame);
    slowestSeek = std::max(slowestSeek, msSince(start));
  }
  const long peakKb = static_cast<long>(peakResidentBytes() / 1024);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("%s: %zu bytes; load %.1f ms; tick median %.2f ms, slowest %.2f ms (ratio_to_limit %.3f); frame median "
              "%.2f ms, slowest %.2f ms (ratio_to_limit %.3f)%s; prepare %.0f ms; slowest seek %.1f ms; snapshots "
              "%.1f MB; peak %.0f MB, %.0f MB over start (ratio_to_limit %.3f)\n",
              name.c_str(), file.size(), loadMs, median(tickTimes), slowestTick, slowestTick / 50, median(drawTimes),
              slowestDraw, slowestDraw / 50, cut ? " [frames cut by the budget]" : "", prepareMs, slowestSeek,
              player->stage().snapshotBytes() / 1048576.0, peakKb / 1024.0, (peakKb - baseKb) / 1024.0,
              peakKb / 1024.0 / 200);
  return 0;
}
