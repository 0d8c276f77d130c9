// Everything a file controls has a bound: small hostile movies must play,
// seek and draw within a time and memory bound, and each cap holds.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "EngineFixtures.h"
#include "HostileMovies.h"
#include "Resources.h"
#include "swf/Limits.h"
#include "swf/define/ShapeTags.h"
#include "swf/define/TimelineDefinition.h"
#include "swf/draw/PathFlattener.h"

using namespace swfwriter;

namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

// Draws the stage 550 pixels wide into an opaque image, clipped to it, as
// the player control does.
struct PlayerView {
  QImage image;
  QTransform toImage;

  explicit PlayerView(const swf::Player& player) {
    QSize size;
    toImage = swf::stageToImage(player.movie(), 550, &size);
    image = QImage(size, QImage::Format_RGB32);
  }
  void draw(swf::Player& player) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    player.draw(painter, toImage);
  }
};

// The processor time this thread spends on `f`, in milliseconds. The engine
// works on its caller's thread (Qt may split a large image conversion over
// helper threads, which this leaves out); time spent waiting for a
// processor while the machine is busy is not the movie's doing, and made
// the bounds below fail now and then under load.
template <class F>
double milliseconds(F&& f) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

}  // namespace

// The hostile movies, played as the player plays them: each tick and each
// frame drawn stays quick, and the memory stays bounded. (bench/hostile_play
// measures the same against the tighter figures.)
TEST(HostileMovies, PlayWithinTimeAndMemory) {
  for (const FeatureMovie& m : allHostileMovies()) {
    SCOPED_TRACE(m.name);
    resetPeakResident();
    const size_t before = residentBytes();
    double slowestTick = 0, slowestFrame = 0, slowestSeek = 0;
    {
      swf::Player player(movieOf(m.file));
      PlayerView view(player);
      for (int i = 0; i < 8; ++i) {
        slowestTick = std::max(slowestTick, milliseconds([&] { player.advanceFrames(1); }));
        slowestFrame = std::max(slowestFrame, milliseconds([&] { view.draw(player); }));
      }
      for (int slice = 0; slice < 50 && player.prepareSeeking(64); ++slice) {
      }
      for (int frame : {player.frameCount() - 1, m.frame, 0}) {
        slowestSeek = std::max(slowestSeek, milliseconds([&] { player.gotoFrame(frame); }));
      }
      EXPECT_LE(player.stage().snapshotBytes(), swf::limits::kMaxSnapshotBytes);
      EXPECT_LE(player.renderer().flatCacheBytes(), swf::limits::kMaxFlatCacheBytes);
    }
    // Before the budgets: 2.8 s a tick for the labels, 0.8 s and 450 MB a
    // frame for the curves.
    EXPECT_LT(slowestTick, 250 * timeScale());
    EXPECT_LT(slowestFrame, 250 * timeScale());
    EXPECT_LT(slowestSeek, 1000 * timeScale());
    if (residentMemoryIsMeaningful()) {
      EXPECT_LT(peakResidentBytes() - before, 200 * kMegabyte);
    }
  }
}

// A hit area is followed down through sprites within a budget: one that
// places itself over and over answers at once, as hitting nothing.
TEST(Budgets, APointerOverAHitAreaWithoutEndAnswersQuickly) {
  swf::Player player(movieOf(hitAreaFloodMovie().file));
  double slowest = 0;
  for (const QPointF at : {QPointF(2500, 2500), QPointF(3900, 3900), QPointF(100, 100)}) {
    slowest = std::max(slowest, milliseconds([&] { player.pointerMoved(at); }));
    EXPECT_EQ(player.cursor(), swf::Player::Cursor::Arrow);
  }
  EXPECT_LT(slowest, 100 * timeScale());
}

// Seeks and frames that run out of work still show the buttons whole: a
// button is never left without its pictures, and the states it could not
// show for want of work show at the latest when the pointer moves.
TEST(Budgets, ButtonsStayDrawnWhenTheWorkRunsOut) {
  // Grey buttons (blue when lit) over 400 sprites whose second frames
  // remove nothing 100,000 times: a 100 x 60 px one on the first frame,
  // or on the second with the sprites' heavy one, or one on each, the
  // later one over the left half of the first.
  enum Placing { kFirst, kLater, kBoth };
  auto movie = [](Placing placing) {
    TagStream t;
    t.background({255, 255, 255});
    using R = ButtonRecord;
    for (const auto& [button, width] : {std::pair<uint16_t, int>{20, 2000}, {21, 1000}}) {
      ShapeBuilder up, lit;
      up.rect(0, 0, width, 1200, up.addFill(FillStyle::solid({0x90, 0x90, 0x90, 0xFF})));
      lit.rect(0, 0, width, 1200, lit.addFill(FillStyle::solid({0x30, 0x60, 0xE0, 0xFF})));
      t.defineShape(button - 19, up, 3);
      t.defineShape(button - 17, lit, 3);
      t.defineButton2(button, false, {{R::Up | R::Hit, static_cast<uint16_t>(button - 19), 1, {}, {}},
                                      {R::Over, static_cast<uint16_t>(button - 17), 1, {}, {}}}, {});
    }
    defineBusySprites(t, 12, placing == kBoth);  // with both, nothing changes after the busy frame
    t.place(1, 12);
    if (placing != kLater) t.place(2, 20);
    t.showFrame();
    if (placing == kLater) t.place(2, 20);
    if (placing == kBoth) {
      t.place(3, 21);
      t.doAction(actions::stop());
    }
    for (int f = 0; f < 100; ++f) t.showFrame();
    return movieOf(writeMovie(t, {'C'}));
  };
  const QColor kUp(0x90, 0x90, 0x90), kOver(0x30, 0x60, 0xE0);
  const QPoint at(25, 15), right(75, 15);
  {
    swf::Player player(movie(kFirst));
    PlayerView view(player);
    player.pointerMoved(view.toImage.inverted().map(QPointF(at)));
    player.gotoFrame(60);
    ASSERT_TRUE(player.lastSeekCut());
    view.draw(player);
    EXPECT_EQ(view.image.pixelColor(at), kOver);
    player.pointerLeft();
    view.draw(player);
    EXPECT_EQ(view.image.pixelColor(at), kUp);
  }
  {
    // A button comes under a pointer at rest on a frame that runs out.
    swf::Player player(movie(kLater));
    PlayerView view(player);
    const QPointF there = view.toImage.inverted().map(QPointF(at));
    player.pointerMoved(there);
    player.advanceFrames(1);
    ASSERT_TRUE(player.stage().budgetMet());
    view.draw(player);
    const QColor shown = view.image.pixelColor(at);
    EXPECT_TRUE(shown == kUp || shown == kOver) << shown.name().toStdString();
    player.pointerMoved(there + QPointF(20, 0));
    view.draw(player);
    EXPECT_EQ(view.image.pixelColor(at), kOver);
  }
  // The lit button loses the pointer to one that comes over it on such a
  // frame, after which everything stops: the movie counts as animating
  // until the button goes up again, on the next frame, the pointer at rest.
  swf::Player player(movie(kBoth));
  PlayerView view(player);
  player.pointerMoved(view.toImage.inverted().map(QPointF(at)));
  view.draw(player);
  ASSERT_EQ(view.image.pixelColor(right), kOver);
  player.advanceFrames(1);
  ASSERT_TRUE(player.stage().budgetMet());
  EXPECT_TRUE(player.animating());
  player.advanceFrames(1);
  view.draw(player);
  EXPECT_EQ(view.image.pixelColor(right), kUp);
  EXPECT_EQ(view.image.pixelColor(at), kOver);
}

// Labels are found through an index, not by reading them all; a timeline
// keeps a bounded number of them, of a bounded length.
TEST(Budgets, FrameLabelsAreIndexedAndCapped) {
  swf::TimelineDefinition t;
  for (int f = 0; f < 3; ++f) {
    t.addLabel("Start");
    t.addLabel(f == 1 ? "middle" : "start");  // the first of a name holds
    t.endFrame();
  }
  EXPECT_EQ(t.findLabel("Start"), 0);
  EXPECT_EQ(t.findLabel("middle"), 1);
  EXPECT_EQ(t.findLabel("start"), 0);
  EXPECT_EQ(t.findLabel("MIDDLE"), 1);  // then without regard to case
  EXPECT_EQ(t.findLabel("end"), -1);
  EXPECT_EQ(t.labelCount(), 3u);

  const std::string longest(swf::limits::kMaxLabelBytes, 'x');
  EXPECT_TRUE(t.addLabel(longest));
  EXPECT_FALSE(t.addLabel(longest + "y"));
  EXPECT_EQ(t.findLabel(longest), 3);
  EXPECT_EQ(t.findLabel(longest + "y"), -1);

  for (size_t i = 0; t.labelCount() < swf::limits::kMaxLabelsPerTimeline; ++i) {
    ASSERT_TRUE(t.addLabel("label " + std::to_string(i)));
  }
  EXPECT_FALSE(t.addLabel("one too many"));
  EXPECT_EQ(t.findLabel("one too many"), -1);
  EXPECT_EQ(t.findLabel("label 0"), 3);
  // Looking for a label costs the same however many there are: read one
  // by one, these would be thirteen billion comparisons.
  const double ms = milliseconds([&] {
    for (int i = 0; i < 200'000; ++i) ASSERT_EQ(t.findLabel("Nowhere"), -1);
  });
  EXPECT_LT(ms, 1000 * timeScale());
}

// A shape of more records than the limit keeps that many; styles past their
// limit end the shape.
TEST(Budgets, ShapesKeepAtMostTheirLimitOfRecords) {
  ShapeBuilder zigzag;
  zigzag.setFill1(zigzag.addFill(FillStyle::solid({1, 2, 3})));
  zigzag.moveTo(0, 0);
  const int edges = static_cast<int>(swf::limits::kMaxShapeRecords) + 1000;
  for (int i = 1; i <= edges; ++i) zigzag.lineTo(i, i % 2 ? 40 : 0);
  swf::Shape shape;
  ASSERT_TRUE(swf::parseShape(zigzag.encode(3, 1), 3, shape));
  const int elements = shape.layers.at(0).fillPaths.at(0).elementCount();
  EXPECT_GT(elements, static_cast<int>(swf::limits::kMaxShapeRecords) / 2);
  EXPECT_LE(elements, static_cast<int>(swf::limits::kMaxShapeRecords) + 2);

  ShapeBuilder styled;
  for (int layer = 0; layer < 3; ++layer) {
    if (layer > 0) styled.newStyles();
    for (int i = 0; i < 30'000; ++i) styled.addFill(FillStyle::solid({1, 2, 3}));
    styled.rect(0, 0, 100, 100, 1);
  }
  ASSERT_TRUE(swf::parseShape(styled.encode(3, 2), 3, shape));
  EXPECT_EQ(shape.layers.size(), 3u);  // the third layer's styles are refused
  EXPECT_TRUE(shape.layers[2].fills.empty() || shape.layers[2].fillPaths.at(0).isEmpty());
}

// A curve many times larger than the view is cut for what shows: the
// picture is right, and takes a few pieces, not a thousand for each curve.
TEST(Budgets, CurvesFarLargerThanTheViewAreCutForIt) {
  TagStream t;
  ShapeBuilder disc;
  disc.circle(0, 0, 1000, disc.addFill(FillStyle::solid({0xE0, 0x20, 0x20})));
  t.defineShape(1, disc);
  // 16,000 times: a circle 1.6 million pixels across, its left edge
  // through the middle of the stage (x 275 pixels).
  t.place(1, 1, {16'000, 16'000, 0, 0, 5'500 + 16'000'000, 4'000});
  t.showFrame();
  swf::Player player(movieOf(writeMovie(t)));
  PlayerView view(player);
  view.draw(player);
  const QColor red(0xE0, 0x20, 0x20);
  for (int y : {5, 200, 395}) {
    EXPECT_EQ(view.image.pixelColor(272, y), QColor(Qt::white)) << y;
    EXPECT_EQ(view.image.pixelColor(278, y), red) << y;
    EXPECT_EQ(view.image.pixelColor(545, y), red) << y;
  }
  EXPECT_LT(player.renderer().lastWork(), swf::limits::kDrawWork / 100);

  // The flattener itself: the circle's outline at that size, for the view,
  // against the same outline if it had to fit whole.
  const swf::Shape* shape = player.definition().shape(1);
  const QPainterPath& outline = shape->layers.at(0).fillPaths.at(0);
  const QTransform pixels = player.stage().displayList().at(0).matrix * view.toImage;
  swf::PathFlattener flattener;
  size_t forView = 0, forAll = 0;
  flattener.flatten(outline, pixels, QRectF(0, 0, 550, 400), SIZE_MAX, forView);
  const QPainterPath& whole = flattener.flatten(outline, pixels, QRectF(-1e7, -1e7, 2e7, 2e7), SIZE_MAX, forAll);
  EXPECT_LT(forView * 10, forAll);
  EXPECT_EQ(whole.elementCount(), static_cast<int>(forAll) + 1);
}

// However many curves a path has, it becomes at most so many pieces; past
// the frame's allowance it becomes chords; the kept paths stay within
// their memory.
TEST(Budgets, FlatteningIsCappedPerPathPerFrameAndInMemory) {
  QPainterPath waves;
  waves.moveTo(0, 0);
  for (int i = 0; i < 40'000; ++i) waves.quadTo(i * 10 + 5, i % 2 ? 1000 : -1000, i * 10 + 10, 0);
  const QRectF view(0, -1000, 400'000, 2000);  // the whole path fits: it is kept
  swf::PathFlattener flattener;
  size_t made = 0;
  const QPainterPath& capped = flattener.flatten(waves, QTransform(), view, SIZE_MAX, made);
  EXPECT_LE(made, swf::limits::kMaxPiecesPerPath);
  EXPECT_GT(made, swf::limits::kMaxPiecesPerPath / 2);
  EXPECT_EQ(capped.elementCount(), static_cast<int>(made) + 1);
  EXPECT_GT(flattener.bytes(), 0u);

  made = 0;
  const QPainterPath& chords = flattener.flatten(waves, QTransform::fromScale(2, 2), view, 1000, made);
  EXPECT_EQ(made, 40'000u);  // one piece for each curve
  EXPECT_EQ(chords.elementCount(), 40'001);

  // Kept at ever new sizes, the paths start again before passing their bound.
  const QRectF everything(-1e10, -1e10, 2e10, 2e10);
  for (int step = 0; step < 12; ++step) {
    made = 0;
    const double scale = std::ldexp(1.0, step);
    flattener.flatten(waves, QTransform::fromScale(scale, scale), everything, SIZE_MAX, made);
    EXPECT_LE(flattener.bytes(), swf::limits::kMaxFlatCacheBytes);
  }
}

// A frame of tens of thousands of shapes each covering the whole stage: the
// frame's budget leaves the rest out rather than take seconds; an ordinary
// frame is drawn whole.
TEST(Budgets, FrameDrawingStopsAtItsBudget) {
  swf::Player player(movieOf(overdrawMovie().file));
  EXPECT_EQ(player.stage().objectCount(), 200u * 201u);
  PlayerView view(player);
  const double ms = milliseconds([&] { view.draw(player); });
  EXPECT_TRUE(player.renderer().lastFrameCut());
  EXPECT_LE(player.renderer().lastWork(), player.renderer().lastBudget());
  EXPECT_LT(ms, 1000 * timeScale());

  swf::Player ordinary(movieOf(gradientMovie().file));
  PlayerView(ordinary).draw(ordinary);
  EXPECT_FALSE(ordinary.renderer().lastFrameCut());

  // A larger picture may cover each pixel as often: ten gradient layers
  // over the whole stage, drawn 4,096 pixels wide, are drawn whole.
  TagStream layers;
  ShapeBuilder sky;
  sky.rect(0, 0, 11000, 8000,
           sky.addFill({FillStyle::Linear, {}, {0.5, 0.5, 0, 0, 5500, 4000},
                        {{0, {0x10, 0x20, 0x60, 0x80}}, {255, {0xF0, 0xC0, 0x80, 0x80}}}}));
  layers.defineShape(1, sky);
  for (int d = 1; d <= 10; ++d) layers.place(static_cast<uint16_t>(d), 1);
  layers.showFrame();
  swf::Player wide(movieOf(writeMovie(layers)));
  const QImage still = swf::renderFrame(wide, 0, 4096);
  EXPECT_FALSE(wide.renderer().lastFrameCut());
  EXPECT_NE(still.pixelColor(2048, 1500), QColor(Qt::white));
}

// A frame decodes a few large bitmaps at most; the others wait for the
// frames that follow, and the memory stays within the bitmap cache's bound
// and the usual allowance. A still decodes them all it can.
TEST(Budgets, BitmapDecodingIsSpreadOverFrames) {
  const FeatureMovie flood = bitmapFloodMovie();
  resetPeakResident();
  const size_t before = residentBytes();
  double slowestFrame = 0;
  {
    swf::Player player(movieOf(flood.file));
    PlayerView view(player);
    for (int i = 0; i < 16; ++i) {
      slowestFrame = std::max(slowestFrame, milliseconds([&] { view.draw(player); }));
      if (i == 0) {
        EXPECT_TRUE(player.renderer().lastFrameWaitedForBitmaps());
      }
      player.advanceFrames(1);
      EXPECT_LE(player.definition().bitmapBytes(), swf::limits::kMaxBitmapCacheBytes);
    }
  }
  EXPECT_LT(slowestFrame, 400 * timeScale());
  if (residentMemoryIsMeaningful()) {
    EXPECT_LT(peakResidentBytes() - before, swf::limits::kMaxBitmapCacheBytes + 200 * kMegabyte);
  }
}

// Snapshots for seeking stay within their memory: when the next one does
// not fit, every other one goes, so those kept still cover the movie, and
// seeks stay exact.
TEST(Budgets, SeekSnapshotsStayWithinTheirMemory) {
  const FeatureMovie m = crowdedFramesMovie();
  swf::Player player(movieOf(m.file));
  while (player.prepareSeeking(64)) {
  }
  EXPECT_LE(player.stage().snapshotBytes(), swf::limits::kMaxSnapshotBytes);
  EXPECT_GT(player.stage().snapshotBytes(), swf::limits::kMaxSnapshotBytes / 4);

  swf::Player played(movieOf(m.file));
  for (int f = 0; f < 150; ++f) played.advanceFrames(1);
  for (int frame : {150, 199, 10, 150}) {
    double ms = milliseconds([&] { player.gotoFrame(frame); });
    EXPECT_TRUE(player.stage().exact());
    EXPECT_EQ(player.currentFrame(), frame);
    EXPECT_EQ(player.stage().displayList().at(0).matrix.dx(), frame);  // moved every frame
    EXPECT_LT(ms, 1000 * timeScale());
  }
  EXPECT_EQ(player.stage().objectCount(), played.stage().objectCount());
  EXPECT_EQ(player.stage().displayList().at(5).frame, played.stage().displayList().at(5).frame);
}

// Shapes built while a frame is drawn may let the ones built before go;
// what the renderer keeps by their address goes with them, so a shape built
// where another was never borrows its outline or paint.
TEST(Budgets, ShapesLetGoMidFrameTakeTheirKeptPathsWithThem) {
  TagStream t;
  for (uint16_t id = 1; id <= 12; ++id) {
    ShapeBuilder disc;  // the same build, so each lands in blocks of the same sizes
    const uint8_t shade = static_cast<uint8_t>(20 * id);
    disc.circle(0, 0, 200 + 100 * id, disc.addFill(FillStyle::solid({shade, 0x40, static_cast<uint8_t>(255 - shade)})));
    t.defineShape(id, disc);
    t.place(id, id, Matrix::translate(800 + 2400 * ((id - 1) % 4), 1300 + 2700 * ((id - 1) / 4)));
  }
  t.showFrame();
  const auto movie = movieOf(writeMovie(t));
  auto draw = [&](size_t shapeMemory) {
    const auto definition = std::make_shared<const swf::MovieDefinition>(movie, shapeMemory);
    swf::Stage stage(definition);
    swf::Renderer renderer(*definition);
    QImage image(550, 400, QImage::Format_RGB32);
    for (int pass = 0; pass < 2; ++pass) {  // the second with paths kept from the first
      image.fill(Qt::white);
      QPainter painter(&image);
      renderer.draw(painter, stage.displayList(), QTransform::fromScale(1 / 20.0, 1 / 20.0));
    }
    return image;
  };
  // Room for one shape at a time: building each lets the one before go.
  EXPECT_EQ(draw(1), draw(swf::limits::kMaxBuiltShapeBytes));
}

