#include "swf/Renderer.h"

#include <algorithm>
#include <cmath>

namespace swf {
namespace {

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
  const QRectF bounds(shape.bounds.xMin, shape.bounds.yMin, shape.bounds.width(), shape.bounds.height());
  if (!toDevice.mapRect(bounds).intersects(deviceArea_)) return;
  if (!toDevice.isInvertible()) return;
  painter.setTransform(toDevice);
  const bool plain = colors.isIdentity();
  // Strokes thinner than a pixel are drawn one pixel wide.
  const double scale = std::sqrt(std::abs(toDevice.determinant()));
  for (const ShapeLayer& layer : shape.layers) {
    for (size_t i = 0; i < layer.fillPaths.size(); ++i) {
      if (layer.fillPaths[i].isEmpty()) continue;
      painter.fillPath(layer.fillPaths[i], plain ? layer.brushes[i] : makeBrush(layer.fills[i], colors));
    }
    for (size_t i = 0; i < layer.linePaths.size(); ++i) {
      if (layer.linePaths[i].isEmpty()) continue;
      const QPen& cached = layer.pens[i];
      if (plain && (cached.isCosmetic() || cached.widthF() * scale >= 1)) {
        painter.strokePath(layer.linePaths[i], cached);
        continue;
      }
      QPen pen = plain ? cached : makePen(layer.lines[i], colors);
      if (!pen.isCosmetic() && pen.widthF() * scale < 1) pen.setWidthF(0);
      painter.strokePath(layer.linePaths[i], pen);
    }
  }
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
