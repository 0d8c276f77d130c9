#pragma once

// Draws a stage's display list: shapes with their outlines flattened for
// their size and their paint made once (fills straight into 32-bit images
// where it can, the rest with QPainter), sprites through their nested
// transforms and colour transforms, clip layers as masks over the depths
// they cover.
//
// A frame has a work budget (limits::kDrawWork, and more for a larger
// picture): what does not fit in it is left out of that frame, so no movie
// can make one frame take long.

#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "swf/define/MovieDefinition.h"
#include "swf/draw/BitmapPaint.h"
#include "swf/draw/CoverageRasterizer.h"
#include "swf/draw/PaintCache.h"
#include "swf/draw/PathFlattener.h"
#include "swf/play/DisplayObject.h"

namespace swf {

enum class Quality { Low, Medium, High };

class Renderer {
 public:
  explicit Renderer(const MovieDefinition& movie) : movie_(movie), tints_(limits::kMaxTintedBitmapBytes) {}

  Quality quality() const { return quality_; }
  void setQuality(Quality q) { quality_ = q; }

  // Draws the list with stage twips mapped to the painter's device by
  // `stageToDevice`. The background is the caller's.
  void draw(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& stageToDevice);

  // What the last draw used of its budget, and whether it left things out.
  size_t lastWork() const { return work_; }
  size_t lastBudget() const { return budget_; }
  bool lastFrameCut() const { return cut_; }
  // Whether it left bitmaps out to decode them in a later frame.
  bool lastFrameWaitedForBitmaps() const { return waitedForBitmaps_; }
  // Memory the kept flattened paths take.
  size_t flatCacheBytes() const { return flattener_.bytes(); }

 private:
  void drawList(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& toDevice,
                const ColorTransform& colors, int nesting);
  void drawShape(QPainter& painter, const Shape& shape, const QTransform& toDevice, const ColorTransform& colors);
  // The area a display object covers, as a mask in the painter's logical
  // coordinates.
  QPainterPath maskOf(const DisplayObject& object, const QTransform& parentToDevice, int nesting);
  // Whether shapes may be drawn straight into the painter's image, which
  // takes an image of 32-bit pixels, antialiasing, plain source-over
  // painting and no clip but a rectangle.
  bool prepareDirect(QPainter& painter);
  // Fills a shape's outline with a bitmap: `shapeOutline` as built,
  // `outline` flattened for drawing; the painter's transform is `toDevice`.
  void drawBitmapFill(QPainter& painter, const QPainterPath& shapeOutline, const QPainterPath& outline,
                      const FillStyle& fill, const QTransform& toDevice, const QTransform& pixels,
                      const ColorTransform& colors);
  // Fills `outline` with a gradient straight into the image; false when the
  // fill cannot be drawn so (no stops, a degenerate matrix).
  bool drawGradient(const QPainterPath& outline, const FillStyle& fill, const QTransform& pixels,
                    const ColorTransform& colors, uint64_t serial);
  // `path` flattened for drawing through `pixels` (shape units to device
  // pixels); `reach` is how far beyond it a stroke may paint, in pixels.
  // `serial` is the serial of the shape the path belongs to.
  const QPainterPath& flatten(const QPainterPath& path, const QTransform& pixels, double reach, uint64_t serial = 0);
  // Clears what is kept by the address of a shape's parts when the movie
  // has let its built shapes go.
  void forgetGoneShapes();
  // The built shape for an id (a morph shape at `ratio`), and the caches
  // kept in step with it.
  const Shape* shapeOf(uint16_t id, uint16_t ratio);
  // Takes `units` from the frame's budget; false (and nothing taken) when
  // they do not fit.
  bool spend(size_t units);
  size_t remaining() const { return work_ < budget_ ? budget_ - work_ : 0; }
  // What QPainter filling or stroking `path` costs, roughly.
  size_t painterCost(const QPainterPath& path, const QTransform& pixels, double strokeWidth) const;

  const MovieDefinition& movie_;
  PaintCache paints_;
  BitmapTints tints_;
  PathFlattener flattener_;
  uint64_t shapeGeneration_ = 0;
  Quality quality_ = Quality::High;
  QRectF viewPixels_;   // what can show, in device pixels
  QTransform deviceBase_;  // the painter's logical to device pixels
  CoverageRasterizer direct_;
  bool directReady_ = false;
  int masksInForce_ = 0;  // clip layers applied to the painter just now
  size_t work_ = 0, budget_ = 0;
  size_t decodeAllowance_ = 0;  // bitmap pixels this frame may still decode
  bool waitedForBitmaps_ = false;
  bool cut_ = false;
};

}  // namespace swf
