#include "swf/Renderer.h"

#include <algorithm>
#include <cmath>

namespace swf {
namespace {

// Lines up to this many device pixels wide are drawn as one-pixel lines; a
// little over one, as matrices stored in 16.16 fixed point rarely scale by
// exactly one.
constexpr double kThinLine = 1.05;
// How far past a shape's outlines its cosmetic strokes may draw, in pixels.
constexpr double kCosmeticReach = 16;
// Path elements kept flattened before the cache starts again.
constexpr size_t kMaxFlatElements = 4'000'000;

struct ActiveClip {
  uint16_t untilDepth;
  QPainterPath mask;  // device coordinates
};

// Sets the painter's clip to every active mask, on top of what the caller
// had; `saved` tracks the painter state pushed for it.
void applyClips(QPainter& painter, const std::vector<ActiveClip>& clips, bool& saved) {
  if (saved) painter.restore();
  saved = false;
  if (clips.empty()) return;
  painter.save();
  saved = true;
  painter.resetTransform();
  for (const ActiveClip& c : clips) painter.setClipPath(c.mask, Qt::IntersectClip);
}

}  // namespace

void Renderer::draw(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& stageToDevice) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, quality_ != Quality::Low);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, quality_ == Quality::High);
  // Shapes wholly outside the device are skipped; the window is at least
  // as large as the drawn area, so nothing visible is.
  deviceArea_ = QRectF(painter.window());
  drawList(painter, list, stageToDevice, ColorTransform{}, 0);
  painter.restore();
}

void Renderer::drawList(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& toDevice,
                        const ColorTransform& colors, int nesting) {
  if (nesting > MovieDefinition::kMaxNesting) return;
  std::vector<ActiveClip> clips;
  bool clipSaved = false;
  for (const DisplayObject& o : list) {
    const size_t before = clips.size();
    std::erase_if(clips, [&](const ActiveClip& c) { return c.untilDepth < o.depth; });
    if (clips.size() != before) applyClips(painter, clips, clipSaved);

    const QTransform m = o.matrix * toDevice;
    if (o.clipDepth > 0) {
      clips.push_back({o.clipDepth, maskOf(o, toDevice, nesting)});
      applyClips(painter, clips, clipSaved);
      continue;
    }
    if (!o.visible) continue;
    const ColorTransform cx = colors.after(o.colorTransform);
    if (cx.hidesEverything()) continue;
    if (o.timeline) {
      drawList(painter, o.children, m, cx, nesting + 1);
    } else if (const Shape* shape = movie_.shape(o.character)) {
      drawShape(painter, *shape, m, cx);
    }
  }
  if (clipSaved) painter.restore();
}

void Renderer::drawShape(QPainter& painter, const Shape& shape, const QTransform& toDevice,
                         const ColorTransform& colors) {
  if (!toDevice.isInvertible()) return;
  // Cosmetic strokes reach past the outlines by up to their pixel width.
  const QRectF reach = toDevice.mapRect(shape.drawnBounds).adjusted(-kCosmeticReach, -kCosmeticReach, kCosmeticReach, kCosmeticReach);
  if (!reach.intersects(deviceArea_)) return;
  painter.setTransform(toDevice);
  const bool plain = colors.isIdentity();
  // Strokes thinner than a pixel are drawn one pixel wide.
  const double scale = std::sqrt(std::abs(toDevice.determinant()));
  for (const ShapeLayer& layer : shape.layers) {
    for (size_t i = 0; i < layer.fillPaths.size(); ++i) {
      if (layer.fillPaths[i].isEmpty()) continue;
      painter.fillPath(flattened(layer.fillPaths[i], scale),
                       plain ? layer.brushes[i] : makeBrush(layer.fills[i], colors));
    }
    for (size_t i = 0; i < layer.linePaths.size(); ++i) {
      if (layer.linePaths[i].isEmpty()) continue;
      const QPen& cached = layer.pens[i];
      const double deviceWidth = cached.isCosmetic() ? cached.widthF() : cached.widthF() * scale;
      const bool thin = deviceWidth <= kThinLine;
      if (plain && (cached.isCosmetic() || !thin)) {
        painter.strokePath(cached.isCosmetic() ? flattened(layer.linePaths[i], scale) : layer.linePaths[i], cached);
        continue;
      }
      // Lines up to a pixel wide are drawn one pixel wide, as cosmetic lines:
      // the same picture by QPainter's far faster thin-line stroker, whatever
      // the transform.
      QPen pen = plain ? cached : makePen(layer.lines[i], colors);
      if (!pen.isCosmetic() && thin) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
      }
      painter.strokePath(pen.isCosmetic() ? flattened(layer.linePaths[i], scale) : layer.linePaths[i], pen);
    }
  }
}

const QPainterPath& Renderer::flattened(const QPainterPath& path, double scale) {
  // QPainter flattens curves again for every fill; a shape drawn frame after
  // frame at about the same size is flattened once for that size instead.
  // Sizes go in steps of two; the segments are made for four times the step,
  // so they stay within 1/8 pixel of the curve.
  if (!(scale > 0) || !std::isfinite(scale)) return path;
  int exponent;
  const double mantissa = std::frexp(scale, &exponent);  // scale = mantissa * 2^exponent
  const int step = std::clamp(mantissa > 0.5 ? exponent : exponent - 1, -30, 10);
  if (auto found = flat_.find(FlatKey{&path, step}); found != flat_.end()) return found->second;
  // Zooming far into a large movie could keep flattening at new sizes.
  if (flatElements_ > kMaxFlatElements) {
    flat_.clear();
    flatElements_ = 0;
  }
  auto [it, added] = flat_.try_emplace(FlatKey{&path, step});
  bool curved = false;
  for (int i = 0; i < path.elementCount() && !curved; ++i) curved = path.elementAt(i).isCurveTo();
  if (!curved) return it->second = path;  // shares the path's data
  const double fine = std::ldexp(4.0, step);
  QPainterPath& out = it->second;
  out.setFillRule(path.fillRule());
  const QTransform down = QTransform::fromScale(1 / fine, 1 / fine);
  for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(fine, fine))) {
    out.addPolygon(down.map(polygon));
  }
  flatElements_ += static_cast<size_t>(out.elementCount());
  return out;
}

QPainterPath Renderer::maskOf(const DisplayObject& o, const QTransform& parentToDevice, int nesting) const {
  QPainterPath mask;
  mask.setFillRule(Qt::WindingFill);
  if (nesting > MovieDefinition::kMaxNesting) return mask;
  const QTransform m = o.matrix * parentToDevice;
  if (o.timeline) {
    for (const DisplayObject& child : o.children) {
      if (child.clipDepth == 0) mask.addPath(maskOf(child, m, nesting + 1));
    }
  } else if (const Shape* shape = movie_.shape(o.character)) {
    for (const ShapeLayer& layer : shape->layers) {
      for (const QPainterPath& p : layer.fillPaths) {
        if (!p.isEmpty()) mask.addPath(m.map(p));
      }
    }
  }
  return mask;
}

}  // namespace swf
