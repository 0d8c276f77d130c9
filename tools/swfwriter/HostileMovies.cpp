/*
 * Builds movies that stress the player with sheer volume rather than showing a feature: huge
 * counts of tags, curves, instances, layers, pixels or self-nesting, each returned as a
 * FeatureMovie with the frame to keep. Most multiply their load by nesting, with fanOut stacking a
 * sprite inside another so two levels of 100 copies give 10,000 instances. Every movie builds its
 * own TagStream, so they do not depend on each other and can be made in any order.
 */
#include "HostileMovies.h"

namespace swfwriter {
namespace {

// `count` copies of sprite `inner` in a sprite of id `id`.
void fanOut(TagStream& t, uint16_t id, uint16_t inner, int count) {
  // The copies go on depths 1 through count in a single frame, so count must fit a depth and be at
  // least 1 to place anything.
  TagStream fan;
  for (int d = 1; d <= count; ++d) fan.place(static_cast<uint16_t>(d), inner);
  fan.showFrame();
  t.defineSprite(id, fan);
}

}  // namespace

// Uses three ids, id - 2, id - 1 and id, so id must be at least 2 and the two ids below it free;
// for 12, the busy sprite is 10 and the two fans are 11 and 12.
void defineBusySprites(TagStream& t, uint16_t id, bool stops) {
  TagStream busy;
  busy.showFrame();
  // Depth 1 holds nothing, so these 100,000 removals do no work but must still be read each time
  // the second frame plays.
  for (int i = 0; i < 100'000; ++i) busy.remove(1);
  if (stops) busy.doAction(actions::stop());
  busy.showFrame();
  t.defineSprite(static_cast<uint16_t>(id - 2), busy);
  fanOut(t, static_cast<uint16_t>(id - 1), static_cast<uint16_t>(id - 2), 20);
  // Two fans of 20 give 400 copies of the busy sprite running at once.
  fanOut(t, id, static_cast<uint16_t>(id - 1), 20);
}

FeatureMovie labelFloodMovie() {
  TagStream t;
  TagStream seeker;
  // All 100,000 labels land on the first frame, so no label marks any other frame.
  for (int i = 0; i < 100'000; ++i) seeker.frameLabel("here");
  seeker.showFrame();
  // No frame is labelled "nowhere", so each jump has to look past every one of the labels without
  // a match.
  seeker.doAction(actions::gotoLabel("nowhere"));
  seeker.showFrame();
  t.defineSprite(10, seeker);
  fanOut(t, 11, 10, 100);
  fanOut(t, 12, 11, 100);
  t.place(1, 12);
  t.showFrame();
  t.showFrame();
  return {"label_flood", writeMovie(t, {'C'}), 0};
}

FeatureMovie curveFloodMovie(bool stroked) {
  ShapeBuilder wave;
  const int fill = wave.addFill(FillStyle::solid({0x20, 0x60, 0xC0}));
  const int line = stroked ? wave.addLine(LineStyle::solid(2, {0xF0, 0xF0, 0x20})) : 0;
  wave.setFill1(fill);
  wave.setLine(line);
  wave.moveTo(0, 0);
  // Each curve spans 200 units with its control point alternately 100 above and below the axis, so
  // the wave runs to x = 8,000,000.
  for (int i = 0; i < 40'000; ++i) wave.curveTo(i * 200 + 100, i % 2 ? 100 : -100, i * 200 + 200, 0);
  // These three lines close the wave into a band down to y = 400 so the fill has an area.
  wave.lineTo(40'000 * 200, 400);
  wave.lineTo(0, 400);
  wave.lineTo(0, 0);
  TagStream t;
  t.defineShape(1, wave, 3);
  // 16,000 times (about the largest scale a matrix holds): a curve 10
  // pixels long becomes 160,000. The stage shows a piece of the first one.
  t.place(1, 1, {16'000, 16'000, 0, 0, -1'500'000, 4000});
  t.showFrame();
  t.moveTo(1, {16'000, 16'000, 0, 0, -1'501'000, 4100});
  t.showFrame();
  return {stroked ? "curve_flood_stroked" : "curve_flood", writeMovie(t, {'C'}), 1};
}

FeatureMovie emptyCommandsMovie() {
  TagStream t;
  defineBusySprites(t, 12);
  t.place(1, 12);
  for (int f = 0; f < 100; ++f) t.showFrame();
  return {"empty_commands", writeMovie(t, {'C'}), 50};
}

FeatureMovie crowdedFramesMovie() {
  TagStream t;
  ShapeBuilder dot;
  dot.rect(0, 0, 40, 40, dot.addFill(FillStyle::solid({0xC0, 0x30, 0x30})));
  t.defineShape(1, dot, 3);
  TagStream row;  // 200 dots, nudged every frame so nothing stands still
  for (int d = 1; d <= 200; ++d) row.place(static_cast<uint16_t>(d), 1, Matrix::translate(d * 50, 0));
  row.showFrame();
  row.moveTo(1, Matrix::translate(60, 0));
  row.showFrame();
  t.defineSprite(10, row);
  // 199 rows of 200 dots make 39,800 dot instances.
  for (int d = 1; d <= 199; ++d) t.place(static_cast<uint16_t>(d), 10, Matrix::translate(0, d * 40));
  for (int f = 0; f < 200; ++f) {
    t.moveTo(1, Matrix::translate(f, 0));
    t.showFrame();
  }
  return {"crowded_frames", writeMovie(t, {'C'}), 150};
}

FeatureMovie overdrawMovie() {
  TagStream t;
  ShapeBuilder cover;
  // A half-transparent cover for the whole stage, so no layer can be skipped as hidden behind the
  // one above.
  cover.rect(0, 0, 11000, 8000, cover.addFill(FillStyle::solid({0x30, 0x30, 0xC0, 0x80})));
  t.defineShape(1, cover);
  fanOut(t, 10, 1, 200);
  // 200 places of a fan of 200 stack 40,000 covers.
  for (int d = 1; d <= 200; ++d) t.place(static_cast<uint16_t>(d), 10);
  t.showFrame();
  return {"overdraw", writeMovie(t, {'C'}), 0};
}

FeatureMovie bitmapFloodMovie() {
  constexpr int kSide = 4096, kBitmaps = 24;
  Bytes pixels;
  putU16(pixels, 0);  // the id, set for each below
  putU8(pixels, 5);   // 32-bit pixels
  putU16(pixels, kSide);
  putU16(pixels, kSide);
  // Every bitmap has the same all-zero content, so one compressed copy is reused; each one expands
  // to 4096 × 4096 × 4 bytes, 64 MiB.
  const Bytes packed = zlibCompress(Bytes(size_t{kSide} * kSide * 4, 0));
  pixels.insert(pixels.end(), packed.begin(), packed.end());
  TagStream t;
  for (int i = 0; i < kBitmaps; ++i) {
    const auto id = static_cast<uint16_t>(1 + i);
    // Writes the id little-endian into the two bytes reserved at the start.
    pixels[0] = static_cast<uint8_t>(id);
    pixels[1] = static_cast<uint8_t>(id >> 8);
    t.defineBitsLossless(pixels, 1);
    defineBitmapRect(t, static_cast<uint16_t>(100 + i), id, FillStyle::BitmapClip, 0, 0, kSide, kSide);
    t.place(static_cast<uint16_t>(1 + i), static_cast<uint16_t>(100 + i), {0.13, 0.1, 0, 0, i * 20, 0});
  }
  t.showFrame();
  for (int i = 0; i < kBitmaps; ++i) t.moveTo(static_cast<uint16_t>(1 + i), {0.13, 0.1, 0, 0, i * 40, 20});
  t.showFrame();
  return {"bitmap_flood", writeMovie(t), 0};
}

FeatureMovie hitAreaFloodMovie() {
  TagStream t;
  t.background({255, 255, 255});
  ShapeBuilder square;
  square.rect(0, 0, 2000, 2000, square.addFill(FillStyle::solid({0x30, 0x80, 0x30})));
  t.defineShape(1, square);
  // Sprite 2 places itself 200 times: what its first frame holds, taken
  // down to shapes, would be 200 to the power of the nesting limit.
  TagStream sprite;
  for (uint16_t depth = 1; depth <= 200; ++depth) sprite.place(depth, 2);
  sprite.showFrame();
  t.defineSprite(2, sprite);
  using R = ButtonRecord;
  // Only the hit state uses the self-nesting sprite 2; the square shows in the up, over and down
  // states.
  t.defineButton2(3, false, {{R::Up | R::Over | R::Down, 1, 1, {}, {}}, {R::Hit, 2, 2, {}, {}}}, {});
  t.place(1, 3, {1, 1, 0, 0, 2000, 2000});
  t.showFrame();
  return {"hit_area_flood", writeMovie(t), 0};
}

std::vector<FeatureMovie> allHostileMovies() {
  return {labelFloodMovie(),    curveFloodMovie(false), curveFloodMovie(true),
          emptyCommandsMovie(), crowdedFramesMovie(),   hitAreaFloodMovie()};
}

}  // namespace swfwriter
