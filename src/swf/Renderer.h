#pragma once

// Draws a stage's display list: shapes with their cached outlines and paint
// (fills straight into 32-bit images where it can, the rest with QPainter),
// sprites through their nested transforms and colour transforms, clip
// layers as masks over the depths they cover.

#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <unordered_map>
#include <vector>

#include "swf/CoverageRasterizer.h"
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
  // Whether shapes may be drawn straight into the painter's image, which
  // takes an image of 32-bit pixels, antialiasing, plain source-over
  // painting and no clip but a rectangle.
  bool prepareDirect(QPainter& painter);
  // Fills `outline` with a gradient straight into the image; false when the
  // fill cannot be drawn so (no stops, a degenerate matrix).
  bool drawGradient(const QPainterPath& outline, const FillStyle& fill, const QTransform& pixels,
                    const ColorTransform& colors);
  // The outline with its curves replaced by straight segments fine enough
  // for drawing at `scale` device pixels per twip.
  const QPainterPath& flattened(const QPainterPath& path, double scale);

  struct FlatKey {
    const QPainterPath* path;
    int scaleStep;
    bool operator==(const FlatKey&) const = default;
  };
  struct FlatKeyHash {
    size_t operator()(const FlatKey& k) const {
      return std::hash<const void*>()(k.path) ^ (static_cast<size_t>(k.scaleStep) * 0x9E3779B97F4A7C15ull);
    }
  };

  // The colours of a gradient fill through a colour transform, made once;
  // null for a fill without stops.
  const std::array<QRgb, 256>* gradientColors(const FillStyle& fill, const ColorTransform& colors);
  struct GradientKey {
    const FillStyle* fill;
    ColorTransform colors;
    bool operator==(const GradientKey&) const = default;
  };
  struct GradientKeyHash {
    size_t operator()(const GradientKey& k) const {
      size_t h = std::hash<const void*>()(k.fill);
      for (const float f : {k.colors.mulR, k.colors.mulG, k.colors.mulB, k.colors.mulA, k.colors.addR, k.colors.addG,
                            k.colors.addB, k.colors.addA}) {
        h = h * 0x9E3779B97F4A7C15ull + std::hash<float>()(f);
      }
      return h;
    }
  };

  const MovieDefinition& movie_;
  std::unordered_map<GradientKey, std::unique_ptr<std::array<QRgb, 256>>, GradientKeyHash> gradients_;
  std::unordered_map<FlatKey, QPainterPath, FlatKeyHash> flat_;
  size_t flatElements_ = 0;
  Quality quality_ = Quality::High;
  QRectF deviceArea_;
  QTransform deviceBase_;  // the painter's logical to device pixels
  CoverageRasterizer direct_;
  bool directReady_ = false;
  int masksInForce_ = 0;  // clip layers applied to the painter just now
};

}  // namespace swf
