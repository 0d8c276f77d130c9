#pragma once

// Draws a stage's display list with QPainter: shapes with their cached
// outlines and paint, sprites through their nested transforms and colour
// transforms, clip layers as masks over the depths they cover.

#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <vector>

#include "swf/MovieDefinition.h"
#include "swf/Stage.h"

namespace swf {

enum class Quality { Low, Medium, High };

class Renderer {
 public:
  explicit Renderer(const MovieDefinition& movie) : movie_(movie) {}

  Quality quality() const { return quality_; }
  void setQuality(Quality q) { quality_ = q; }

  // Draws the list with stage twips mapped to the painter's device by
  // `stageToDevice`. The background is the caller's.
  void draw(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& stageToDevice);

  // The area a display object covers, as a mask in device coordinates.
  QPainterPath maskOf(const DisplayObject& object, const QTransform& parentToDevice, int nesting = 0) const;

 private:
  void drawList(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& toDevice,
                const ColorTransform& colors, int nesting);
  void drawShape(QPainter& painter, const Shape& shape, const QTransform& toDevice, const ColorTransform& colors);

  const MovieDefinition& movie_;
  Quality quality_ = Quality::High;
  QRectF deviceArea_;
};

}  // namespace swf
