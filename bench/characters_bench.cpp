// Bitmap and text figures, each measured against its baseline in the same
// run:
//
//   DecodeLargeJpeg:    decoding a 4,000 x 3,000 DefineBitsJPEG2, against
//                       TurboJPEG decoding the same JPEG bytes directly into
//                       an image of the same format. Limit 1.2.
//   DrawPlacedBitmaps:  a 1280 x 720 frame of 200 placed bitmaps (scaled,
//                       turned, half of them smoothed), against QPainter
//                       drawing the same decoded images with the same
//                       transforms and smoothing. Limit 1.3.
//   DrawStaticText:     a 1280 x 720 frame of 2,000 glyphs of static text,
//                       against QPainter filling the same glyph outlines
//                       with the same colours. Limit 1.3.
//
// Each reports ours_ms, baseline_ms, ratio and ratio_to_limit (<= 1 meets it).

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <random>

#include "BenchMovies.h"
#include "FeatureMovies.h"
#include "ImageData.h"
#include "PairedTiming.h"
#include "swf/Player.h"
#include "swf/define/BitmapTags.h"
#include "swf/define/TextTags.h"
#include "swf/read/TagCodes.h"

namespace {

using bench::pooled;
using bench::timePaired;

// A photo-like picture: smooth areas, edges and some noise, as a camera's.
swfwriter::Bytes largeJpeg() {
  swfwriter::Pixels p = swfwriter::photoPixels(4000, 3000, 1);
  std::mt19937 random(3);
  for (swfwriter::Rgba& c : p.rgba) {
    const int n = static_cast<int>(random() % 17) - 8;
    for (uint8_t* v : {&c.r, &c.g, &c.b}) *v = static_cast<uint8_t>(std::clamp(*v + n, 0, 255));
  }
  return swfwriter::encodeJpeg(p, 85);
}

const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);

// Draws the player's stage into `image` (a twentieth of a pixel a twip), on white.
std::function<void()> framePainter(swf::Player& player, QImage& image) {
  return [&player, &image] {
    image.fill(Qt::white);
    QPainter painter(&image);
    player.draw(painter, toImage);
  };
}

void BM_DecodeLargeJpeg(benchmark::State& state) {
  const swfwriter::Bytes jpeg = largeJpeg();
  swfwriter::Bytes body{1, 0};
  body.insert(body.end(), jpeg.begin(), jpeg.end());
  state.SetLabel(std::to_string(jpeg.size() >> 10) + " KB of JPEG");
  auto direct = [&] {
    tjhandle h = tjInitDecompress();
    int w = 0, height = 0, sub = 0, cs = 0;
    tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &w, &height, &sub, &cs);
    QImage image(w, height, QImage::Format_ARGB32_Premultiplied);
    tjDecompress2(h, jpeg.data(), jpeg.size(), image.bits(), w, image.bytesPerLine(), height, TJPF_BGRA, 0);
    tjDestroy(h);
    benchmark::DoNotOptimize(image.constBits());
  };
  timePaired(
      state,
      [&] {
        const QImage image = swf::decodeBitmap(swf::tag::DefineBitsJPEG2, body);
        benchmark::DoNotOptimize(image.constBits());
      },
      direct, 1.2);
}
BENCHMARK(BM_DecodeLargeJpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_DrawPlacedBitmaps(benchmark::State& state) {
  const auto player = swf::Player::load(bench::placedBitmapsMovie(200));
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  const auto ours = framePainter(*player, image);
  ours();  // shapes built and bitmaps decoded on the first draw

  // The baseline's list: each bitmap, its transform to the image and
  // whether it is smoothed, taken from the movie before timing.
  struct Placed {
    QImage image;
    QTransform toDevice;
    bool smooth;
  };
  std::vector<Placed> placed;
  for (const swf::DisplayObject& o : player->stage().displayList()) {
    const swf::Shape* shape = player->definition().shape(o.character);
    if (!shape) continue;
    const swf::FillStyle& fill = shape->layers.at(0).fills.at(0);
    placed.push_back({player->definition().bitmap(fill.bitmapId), fill.matrix * o.matrix * toImage, fill.bitmapSmoothed});
  }
  state.SetLabel(std::to_string(placed.size()) + " bitmaps");
  auto baseline = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed& p : placed) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform, p.smooth);
      painter.setTransform(p.toDevice);
      painter.drawImage(QPointF(0, 0), p.image);
    }
  };
  // Both drawn as the player draws: on a pool thread.
  timePaired(state, pooled(ours), pooled(baseline), 1.3);
  state.counters["cut"] = player->renderer().lastFrameCut();
}
BENCHMARK(BM_DrawPlacedBitmaps)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_DrawStaticText(benchmark::State& state) {
  const auto player = swf::Player::load(bench::staticTextMovie(2000));
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  const auto ours = framePainter(*player, image);
  ours();  // the text is built on the first draw

  // The baseline's list: each glyph's outline, its transform to the image
  // and its colour, from the same records.
  struct Placed {
    const QPainterPath* outline;
    QTransform toDevice;
    QBrush brush;
  };
  std::vector<Placed> placed;
  const swf::DisplayObject& o = player->stage().displayList().at(0);
  swf::StaticText text;
  swf::parseStaticText(player->definition().body(player->definition().character(o.character)->tag), 2, text);
  for (const swf::TextRun& run : text.runs) {
    const swf::Font* font = player->definition().font(run.font);
    const double scale = run.height / font->unitsPerEm;
    double x = run.x;
    for (const swf::TextRun::Glyph& g : run.glyphs) {
      placed.push_back({&font->glyphs.at(g.index), QTransform(scale, 0, 0, scale, x, run.y) * text.matrix * o.matrix * toImage,
                        QBrush(QColor(run.color.r, run.color.g, run.color.b, run.color.a))});
      x += g.advance;
    }
  }
  state.SetLabel(std::to_string(placed.size()) + " glyphs");
  auto baseline = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed& p : placed) {
      painter.setTransform(p.toDevice);
      painter.fillPath(*p.outline, p.brush);
    }
  };
  timePaired(state, pooled(ours), pooled(baseline), 1.3);
  state.counters["cut"] = player->renderer().lastFrameCut();
}
BENCHMARK(BM_DrawStaticText)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreenBenchmarks(argc, argv); }
