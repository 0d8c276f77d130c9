#pragma once

// Every cap the engine puts on what a file controls, in one place. A real
// movie stays far inside them; a hostile one meets them and stops growing,
// so that no file, however small, can hang the player or exhaust memory.

#include <cstddef>
#include <cstdint>

namespace swf::limits {

// Reading.
// Nothing is ever inflated beyond this, whatever a file declares.
inline constexpr size_t kMaxMovieBytes = size_t{256} << 20;
// More top-level tags than this is no real movie: the rest counts as not
// arrived. Sprites share one more allowance of the same size.
inline constexpr size_t kMaxTags = size_t{1} << 22;

// Defining.
// Labels kept per timeline and in the whole movie, and their length: a
// label longer than this never matches.
inline constexpr size_t kMaxLabelsPerTimeline = 65'536;
inline constexpr size_t kMaxLabels = 262'144;
inline constexpr size_t kMaxLabelBytes = 1'024;
// Object names (PlaceObject) and filters kept per object.
inline constexpr size_t kMaxNameBytes = 255;
inline constexpr size_t kMaxFilters = 16;
inline constexpr size_t kMaxFilterBytes = 128;
// Timeline actions taken from one frame.
inline constexpr size_t kMaxFrameActions = 64;
// Edge and style-change records read from one shape, and styles in all its
// layers; the rest of a larger shape is left out.
inline constexpr size_t kMaxShapeRecords = 1'000'000;
inline constexpr size_t kMaxShapeStyles = 65'536;
// Built shapes kept at once, in bytes; past it the cache starts again.
inline constexpr size_t kMaxBuiltShapeBytes = size_t{192} << 20;
// Bitmaps: the longest side and the most pixels one may have (4,096 x
// 4,096); a larger one is not decoded and draws as nothing.
inline constexpr int kMaxBitmapSide = 8'191;
inline constexpr size_t kMaxBitmapPixels = size_t{1} << 24;
// Decoded bitmaps kept at once, in bytes; past it the least recently drawn
// go first.
inline constexpr size_t kMaxBitmapCacheBytes = size_t{192} << 20;

// Playing.
// Objects on the stage at once: further places are ignored, so exponential
// sprite nesting cannot exhaust the memory.
inline constexpr size_t kMaxObjects = 50'000;
// Sprites nested deeper than this are not instantiated, so a sprite that
// places itself stops there.
inline constexpr int kMaxNesting = 16;
// Work (tags applied, objects advanced, labels looked up) one tick may take,
// enough for a jump back that plays a long timeline again up to its frame
// (a unit is some 10 ns); and one seek, which may have to play many frames.
inline constexpr size_t kTickWork = 3'000'000;
inline constexpr size_t kSeekWork = 5'000'000;
// Button states waiting for work to show them; past these, later ones are
// dropped.
inline constexpr size_t kMaxPendingButtonStates = 64;
// Work one pointer query may take following buttons' hit areas down
// through sprites (places read, outline elements tested): what lies past it
// counts as not hit, so a hit area that places itself over and over cannot
// stall the pointer.
inline constexpr size_t kHitTestWork = 200'000;
// Jumps a frame's actions may chain through (a jump to a frame that jumps).
inline constexpr int kMaxActionHops = 8;
// Snapshots kept for seeking: how many, how far apart at least, and their
// memory in all.
inline constexpr int kMaxSnapshots = 128;
inline constexpr int kMinSnapshotInterval = 8;
inline constexpr size_t kMaxSnapshotBytes = size_t{64} << 20;
// Work preparing snapshots may take in one slice (past one frame's), and in
// all over its slices.
inline constexpr size_t kPrepareSliceWork = 100'000;
inline constexpr size_t kMaxPrepareWork = 4 * kSeekWork;

// Drawing.
// Work one frame's drawing may take: path pieces made and drawn, rows
// crossed, pixels covered, in units of a few nanoseconds. Past it the rest of
// the frame is left out. So much, and so much more for each pixel drawn on,
// so that a larger picture may cover each of its pixels as often (some
// twenty gradient layers). A frame of 2,000 large gradient-filled, outlined
// shapes at 1280 x 720 takes about a third of it.
inline constexpr size_t kDrawWork = 150'000'000;
inline constexpr size_t kDrawWorkPerPixel = 120;
// Straight pieces one curve, and one flattened path, may become.
inline constexpr int kMaxPiecesPerCurve = 1'024;
inline constexpr size_t kMaxPiecesPerPath = 1'000'000;
// Flattened paths kept between frames, in bytes.
inline constexpr size_t kMaxFlatCacheBytes = size_t{64} << 20;
// Bitmap pixels one frame's drawing may decode (the largest bitmap, or
// twenty photos of 1024 x 768; some 100 ms); the others are decoded in the
// frames that follow.
inline constexpr size_t kMaxDecodePixelsPerFrame = kMaxBitmapPixels;
// Bitmaps seen through a colour transform (a tint, a brightness), kept
// between frames, in bytes.
inline constexpr size_t kMaxTintedBitmapBytes = size_t{32} << 20;
// Brushes, pens and gradient tables (a kilobyte each) kept of each kind.
inline constexpr size_t kMaxPaints = 4'096;
// Still images: the longest side.
inline constexpr int kMaxImageSide = 8'192;

}  // namespace swf::limits
