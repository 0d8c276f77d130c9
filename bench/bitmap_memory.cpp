// Peak memory while playing a movie of 100 different 2,048 x 2,048 lossless
// bitmaps, one shown per frame: at most the bitmap cache's bound plus 200 MB.
//
//   bitmap_memory write FILE   writes the movie
//   bitmap_memory play FILE    plays every frame, drawing each at 1280 x 720,
//                              and prints the peak resident memory
//
// bench/bitmap_memory.sh runs the two as separate processes, so that making
// the movie does not count.

#include <sys/resource.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>

#include "FeatureMovies.h"
#include "ImageData.h"
#include "SwfWriter.h"
#include "swf/Limits.h"
#include "swf/Player.h"

namespace {

constexpr int kFrames = 100, kSide = 2048;

swfwriter::Bytes movie() {
  using namespace swfwriter;
  TagStream t;
  t.background({0, 0, 0});
  for (int i = 0; i < kFrames; ++i) {
    Pixels p(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Blocks of 32 pixels, different in each bitmap: small in the file.
        p.at(x, y) = {static_cast<uint8_t>(x / 32 + 3 * i), static_cast<uint8_t>(y / 32 + i), static_cast<uint8_t>(i * 2), 255};
      }
    }
    const auto id = static_cast<uint16_t>(1 + 2 * i), shapeId = static_cast<uint16_t>(2 + 2 * i);
    t.defineBitsLossless(losslessBody(id, p, LosslessFormat::Rgb32, 1), 1);
    defineBitmapRect(t, shapeId, id, FillStyle::BitmapClip, 0, 0, kSide, kSide);
    if (i > 0) t.remove(1);
    t.place(1, shapeId, {0.25, 0.25, 0, 0, 0, 0});
    t.showFrame();
  }
  MovieOptions o;
  o.stage = {0, 1280 * 20, 0, 720 * 20};
  return writeMovie(t, o);
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "play") != 0)) {
    std::fputs("usage: bitmap_memory write|play FILE\n", stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "write") == 0) return swfwriter::writeFile(argv[2], movie()) ? 0 : 1;

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QByteArray bytes = file.readAll();
  const double before = peakMegabytes();
  auto player = swf::Player::load({reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
  if (!player) return 1;
  const double fileMegabytes = bytes.size() / 1048576.0;
  bytes = {};  // the player keeps its own copy
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  for (int frame = 0; frame < player->frameCount(); ++frame) {
    player->gotoFrame(frame);
    image.fill(Qt::black);
    QPainter painter(&image);
    player->draw(painter, QTransform::fromScale(1 / 20.0, 1 / 20.0));
  }
  const double bound = swf::limits::kMaxBitmapCacheBytes / 1048576.0;
  const double peak = peakMegabytes();
  std::printf("frames %d, file %.1f MB, bitmaps kept at the end %.0f MB\n", player->frameCount(),
              fileMegabytes, player->definition().bitmapBytes() / 1048576.0);
  std::printf("peak_rss_mb %.0f (before loading %.0f), limit_mb %.0f (cache bound %.0f + 200), ratio_to_limit %.2f\n",
              peak, before, bound + 200, bound, peak / (bound + 200));
  return 0;
}
