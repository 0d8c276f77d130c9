// Engine figures, each measured against its baseline in the same run, the
// two interleaved so that a noisy machine slows both alike:
//
//   Open:  opening a CWS movie of >= 20 MB uncompressed, against zlib
//          inflating the same stream into a buffer of the known size.
//          Limit 1.5.
//   Draw:  one frame of 2,000 stroked, gradient-filled shapes at 1280 x 720,
//          against QPainter drawing the same prebuilt paths with the same
//          brushes and pens. Limit 1.3.
//   Seek:  GotoFrame to a random frame of a 10,000-frame movie, against
//          drawing one frame of it. Limit 2.
//
//   Build: parsing every shape of the Open movie and building its outlines,
//          against the same inflate. Limit 5.
//
// Each reports ours_ms, baseline_ms, ratio and ratio_to_limit (<= 1 meets it).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <random>

#include "BenchMovies.h"
#include "PairedTiming.h"
#include "playback/PooledPaint.h"
#include "swf/Limits.h"
#include "swf/Player.h"
#include "swf/define/ShapeTags.h"
#include "swf/draw/Paint.h"

namespace {

using bench::Pair;
using bench::pooled;
using bench::seconds;
using bench::timePaired;

// One frame as the player draws it: the background, then the stage, inside
// `clip` when one is given.
void drawFrame(QImage& image, QColor background, swf::Player& player, const QTransform& toImage,
               const QRectF& clip = {}) {
  image.fill(background);
  QPainter painter(&image);
  if (!clip.isEmpty()) painter.setClipRect(clip);
  player.draw(painter, toImage);
}

// The uncompressed size a CWS file declares, less its 8-byte header.
size_t bodySize(const swfwriter::Bytes& file) {
  return (file[4] | file[5] << 8 | file[6] << 16 | size_t{file[7]} << 24) - 8;
}

// The baseline of opening and shape building: zlib inflating the file's
// body into a buffer of the known size.
void inflateBody(const swfwriter::Bytes& file) {
  std::vector<uint8_t> out(bodySize(file));
  uLongf size = out.size();
  uncompress(out.data(), &size, file.data() + 8, file.size() - 8);
  benchmark::DoNotOptimize(out.data());
}

void BM_OpenCompressedMovie(benchmark::State& state) {
  const swfwriter::Bytes file = bench::bigMovie(20);
  state.SetLabel(std::to_string(bodySize(file) >> 20) + " MB uncompressed");
  Pair p;
  for (auto _ : state) {
    const double ours = seconds([&] {
      const auto player = swf::Player::load(file);
      benchmark::DoNotOptimize(player->frameCount());
    });
    p.baseline += seconds([&] { inflateBody(file); });
    p.ours += ours;
    ++p.runs;
    state.SetIterationTime(ours);
  }
  p.report(state, 1.5);
}
BENCHMARK(BM_OpenCompressedMovie)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// Shape building, which opening leaves for each shape's first drawing:
// every shape of the same movie parsed and its outlines built, against the
// same zlib inflate. Limit 5.
void BM_BuildShapes(benchmark::State& state) {
  const swfwriter::Bytes file = bench::bigMovie(20);
  const auto movie = swf::Movie::load(file);
  const swf::MovieDefinition definition(movie);
  std::vector<const swf::Character*> shapes;
  for (uint32_t id = 0; id <= 0xFFFF; ++id) {
    const swf::Character* c = definition.character(static_cast<uint16_t>(id));
    if (c && c->kind == swf::Character::Kind::Shape) shapes.push_back(c);
  }
  size_t elements = 0;
  Pair p;
  for (auto _ : state) {
    const double ours = seconds([&] {
      elements = 0;
      for (const swf::Character* c : shapes) {
        swf::Shape shape;
        swf::parseShape(definition.body(c->tag), c->version, shape);
        elements += shape.elementCount;
      }
    });
    p.baseline += seconds([&] { inflateBody(file); });
    p.ours += ours;
    ++p.runs;
    state.SetIterationTime(ours);
  }
  state.SetLabel(std::to_string(shapes.size()) + " shapes, " + std::to_string(elements) + " path elements");
  p.report(state, 5.0);
}
BENCHMARK(BM_BuildShapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_DrawCrowdedFrame(benchmark::State& state) {
  const auto player = swf::Player::load(bench::crowdMovie(2000));
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
  const auto& list = player->stage().displayList();
  state.SetLabel(std::to_string(list.size()) + " shapes");

  // The baseline's own list: each shape's paths, brushes and pens with its
  // device transform, made before timing.
  struct Prebuilt {
    QTransform toDevice;
    std::vector<std::pair<const QPainterPath*, QBrush>> fills;
    std::vector<std::pair<const QPainterPath*, QPen>> lines;
  };
  std::vector<Prebuilt> prebuilt;
  // (The movie's shapes fit the shape memory, so none is let go meanwhile.)
  for (const swf::DisplayObject& o : list) {
    Prebuilt p{o.matrix * toImage, {}, {}};
    const swf::Shape* shape = player->definition().shape(o.character);
    if (!shape) continue;
    for (const swf::ShapeLayer& layer : shape->layers) {
      for (size_t i = 0; i < layer.fillPaths.size(); ++i) p.fills.push_back({&layer.fillPaths[i], swf::makeBrush(layer.fills[i])});
      for (size_t i = 0; i < layer.linePaths.size(); ++i) p.lines.push_back({&layer.linePaths[i], swf::makePen(layer.lines[i])});
    }
    prebuilt.push_back(std::move(p));
  }

  auto ours = [&] { drawFrame(image, Qt::white, *player, toImage); };
  auto baseline = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Prebuilt& p : prebuilt) {
      painter.setTransform(p.toDevice);
      for (const auto& [path, brush] : p.fills) painter.fillPath(*path, brush);
      for (const auto& [path, pen] : p.lines) painter.strokePath(*path, pen);
    }
  };
  ours();  // shapes are built on first draw
  // How much of a frame's drawing budget this takes; none of it may be cut.
  state.counters["budget_used"] = static_cast<double>(player->renderer().lastWork()) / player->renderer().lastBudget();
  state.counters["cut"] = player->renderer().lastFrameCut();
  // Both drawn as the player draws: on a pool thread, where Qt blends each
  // fill in place (see runInPaintPool).
  timePaired(state, pooled(ours), pooled(baseline), 1.3);
}
BENCHMARK(BM_DrawCrowdedFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Not a figure of its own: the drawing behind the playing figure (play_cpu),
// one frame of its movie at a time, steadier than a whole player's CPU time.
void BM_DrawPlayingFrame(benchmark::State& state) {
  const int gradientPercent = static_cast<int>(state.range(0));
  const auto player = swf::Player::load(bench::animatedMovie(300, 240, 24, gradientPercent));
  QImage image(550, 400, QImage::Format_RGB32);
  const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
  auto draw = [&] { drawFrame(image, Qt::black, *player, toImage, image.rect()); };
  int frame = 0;
  double budgetUsed = 0;
  for (auto _ : state) {
    player->gotoFrame(frame++ % 240);
    state.SetIterationTime(seconds([&] { playback::runInPaintPool(draw); }));
    budgetUsed = std::max(budgetUsed, static_cast<double>(player->renderer().lastWork()) / player->renderer().lastBudget());
  }
  state.counters["budget_used"] = budgetUsed;
  state.SetLabel(std::to_string(gradientPercent) + " % gradient fills");
}
BENCHMARK(BM_DrawPlayingFrame)->Arg(0)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_SeekRandomFrame(benchmark::State& state) {
  const swfwriter::Bytes file = bench::animatedMovie(200, 10'000, 24);
  const auto player = swf::Player::load(file);
  QImage image(550, 400, QImage::Format_ARGB32_Premultiplied);
  const QTransform toImage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
  auto draw = [&] { drawFrame(image, Qt::black, *player, toImage); };
  // Without preparation the first seek to the end plays the whole movie
  // once; the player prepares while idle, in slices. Both reported on their
  // own.
  {
    const auto cold = swf::Player::load(file);
    state.counters["cold_seek_to_end_ms"] = seconds([&] { cold->gotoFrame(9'999); }) * 1000;
  }
  double slowestSlice = 0;
  const double preparing = seconds([&] {
    for (bool more = true; more;) slowestSlice = std::max(slowestSlice, seconds([&] { more = player->prepareSeeking(64); }));
  });
  state.counters["prepare_total_ms"] = preparing * 1000;
  state.counters["prepare_slowest_slice_ms"] = slowestSlice * 1000;
  state.counters["prepared_seek_to_end_ms"] = seconds([&] { player->gotoFrame(9'999); }) * 1000;
  draw();
  std::mt19937 random(5);
  Pair p;
  for (auto _ : state) {
    const int frame = static_cast<int>(random() % 10'000);
    const double t = seconds([&] { player->gotoFrame(frame); });
    p.baseline += seconds([&] { playback::runInPaintPool(draw); });  // as the player draws
    p.ours += t;
    ++p.runs;
    state.SetIterationTime(t);
  }
  p.report(state, 2.0);
}
BENCHMARK(BM_SeekRandomFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreenBenchmarks(argc, argv); }
