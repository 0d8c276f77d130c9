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
// How far a flattened curve may stray from the true one, in pixels (Qt's
// own is half a pixel), and how many pieces one curve may become.
constexpr double kFlatness = 0.25;
constexpr int kMaxPieces = 1024;
// Gradient colour tables (a kilobyte each) kept before the cache starts again.
constexpr size_t kMaxGradients = 4096;
// Path elements kept flattened before the cache starts again.
constexpr size_t kMaxFlatElements = 4'000'000;

// How far a transform stretches a unit length at most: its largest
// singular value.
double largestStretch(const QTransform& m) {
  const double sum = m.m11() * m.m11() + m.m12() * m.m12() + m.m21() * m.m21() + m.m22() * m.m22();
  const double det = m.m11() * m.m22() - m.m12() * m.m21();
  return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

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
  painter.setWorldTransform(QTransform());  // keeps a window or viewport the caller set
  deviceBase_ = painter.deviceTransform();
  directReady_ = prepareDirect(painter);
  masksInForce_ = 0;
  drawList(painter, list, stageToDevice, ColorTransform{}, 0);
  painter.restore();
}

bool Renderer::prepareDirect(QPainter& painter) {
  if (quality_ == Quality::Low) return false;  // drawn without antialiasing
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return false;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() < 1) return false;
  if (deviceBase_.type() > QTransform::TxScale) return false;
  QRect clip = image->rect();
  if (painter.hasClipping()) {
    const QRegion region = painter.clipRegion();
    if (region.rectCount() != 1) return false;
    // Qt rounds each side of a clip rectangle to the nearest pixel edge; a
    // side on a half pixel could go either way, so it is left to Qt.
    const QRectF area = painter.clipBoundingRect();
    const QPointF from = deviceBase_.map(area.topLeft()), to = deviceBase_.map(area.bottomRight());
    for (const double side : {from.x(), from.y(), to.x(), to.y()}) {
      if (std::abs(side - std::floor(side) - 0.5) < 1e-6) return false;
    }
    clip &= QRect(QPoint(qRound(from.x()), qRound(from.y())), QPoint(qRound(to.x()) - 1, qRound(to.y()) - 1));
  }
  // The painter draws into the same pixels at once, so the two can take
  // turns; constBits() keeps the image from being copied.
  direct_.setTarget(const_cast<uchar*>(std::as_const(*image).constBits()), image->bytesPerLine(), clip);
  return true;
}

void Renderer::drawList(QPainter& painter, const std::vector<DisplayObject>& list, const QTransform& toDevice,
                        const ColorTransform& colors, int nesting) {
  if (nesting > MovieDefinition::kMaxNesting) return;
  std::vector<ActiveClip> clips;
  bool clipSaved = false;
  auto setClips = [&] {
    masksInForce_ -= clipSaved ? 1 : 0;
    applyClips(painter, clips, clipSaved);
    masksInForce_ += clipSaved ? 1 : 0;
  };
  for (const DisplayObject& o : list) {
    const size_t before = clips.size();
    std::erase_if(clips, [&](const ActiveClip& c) { return c.untilDepth < o.depth; });
    if (clips.size() != before) setClips();

    const QTransform m = o.matrix * toDevice;
    if (o.clipDepth > 0) {
      clips.push_back({o.clipDepth, maskOf(o, toDevice, nesting)});
      setClips();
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
  if (clipSaved) {
    painter.restore();
    --masksInForce_;
  }
}

void Renderer::drawShape(QPainter& painter, const Shape& shape, const QTransform& toDevice,
                         const ColorTransform& colors) {
  if (!toDevice.isInvertible()) return;
  // Cosmetic strokes reach past the outlines by up to their pixel width.
  const QRectF reach = toDevice.mapRect(shape.drawnBounds).adjusted(-kCosmeticReach, -kCosmeticReach, kCosmeticReach, kCosmeticReach);
  if (!reach.intersects(deviceArea_)) return;
  const QTransform pixels = toDevice * deviceBase_;
  const bool direct = directReady_ && masksInForce_ == 0 && pixels.type() <= QTransform::TxShear;
  bool painterReady = false;
  auto qtPainter = [&]() -> QPainter& {
    if (!painterReady) painter.setTransform(toDevice);
    painterReady = true;
    return painter;
  };
  const bool plain = colors.isIdentity();
  auto argb = [&](Rgba c) {
    if (!plain) c = colors.apply(c);
    return qRgba(c.r, c.g, c.b, c.a);
  };
  // Device pixels per twip on average (for line widths) and at most (for
  // flattening curves), and per logical pixel.
  const double scale = std::sqrt(std::abs(pixels.determinant()));
  const double stretch = largestStretch(pixels);
  const double density = std::sqrt(std::abs(deviceBase_.determinant()));
  for (const ShapeLayer& layer : shape.layers) {
    for (size_t i = 0; i < layer.fillPaths.size(); ++i) {
      if (layer.fillPaths[i].isEmpty()) continue;
      const QPainterPath& outline = flattened(layer.fillPaths[i], stretch);
      const FillStyle& fill = layer.fills[i];
      if (direct && fill.kind == FillStyle::Kind::Solid && direct_.fill(outline, pixels, argb(fill.color))) continue;
      if (direct && fill.kind != FillStyle::Kind::Solid && fill.kind != FillStyle::Kind::Bitmap &&
          drawGradient(outline, fill, pixels, colors)) {
        continue;
      }
      qtPainter().fillPath(outline, plain ? layer.brushes[i] : makeBrush(fill, colors));
    }
    for (size_t i = 0; i < layer.linePaths.size(); ++i) {
      if (layer.linePaths[i].isEmpty()) continue;
      const LineStyle& line = layer.lines[i];
      const QPen& cached = layer.pens[i];
      const double deviceWidth = cached.widthF() * (cached.isCosmetic() ? density : scale);
      // Strokes thinner than a pixel are drawn one pixel wide.
      const bool thin = deviceWidth <= kThinLine;
      if (plain && (cached.isCosmetic() || !thin)) {
        qtPainter().strokePath(cached.isCosmetic() ? flattened(layer.linePaths[i], stretch) : layer.linePaths[i], cached);
        continue;
      }
      // Lines up to a pixel wide are drawn one pixel wide, as cosmetic lines:
      // the same picture by QPainter's far faster thin-line stroker, whatever
      // the transform.
      QPen pen = plain ? cached : makePen(line, colors);
      if (!pen.isCosmetic() && thin) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
      }
      qtPainter().strokePath(pen.isCosmetic() ? flattened(layer.linePaths[i], stretch) : layer.linePaths[i], pen);
    }
  }
}

bool Renderer::drawGradient(const QPainterPath& outline, const FillStyle& fill, const QTransform& pixels,
                            const ColorTransform& colors) {
  bool invertible = false;
  // The square is -16384..16384 twips in the fill's own space.
  const QTransform toSquare =
      (fill.matrix * pixels).inverted(&invertible) * QTransform::fromScale(1 / 16384.0, 1 / 16384.0);
  if (!invertible) return false;
  GradientPaint paint;
  paint.form = fill.kind == FillStyle::Kind::Linear   ? GradientPaint::Form::Linear
               : fill.kind == FillStyle::Kind::Radial ? GradientPaint::Form::Radial
                                                      : GradientPaint::Form::Focal;
  paint.spread = fill.spread;
  // As the brush has it: a focal point on the rim would leave no circles.
  paint.focal = std::clamp(fill.focalPoint, -0.98, 0.98);
  paint.toSquare = toSquare;
  paint.colors = gradientColors(fill, colors);
  return paint.colors && direct_.fill(outline, pixels, paint);
}

const std::array<QRgb, 256>* Renderer::gradientColors(const FillStyle& fill, const ColorTransform& colors) {
  const GradientKey key{&fill, colors};
  if (auto found = gradients_.find(key); found != gradients_.end()) return found->second.get();
  // A movie of countless gradients, or one fading through a colour
  // transform, starts the cache again rather than growing it without end.
  if (gradients_.size() >= kMaxGradients) gradients_.clear();
  auto made = std::make_unique<std::array<QRgb, 256>>();
  if (!swf::gradientColors(fill, colors, *made)) made.reset();
  return gradients_.emplace(key, std::move(made)).first->second.get();
}

const QPainterPath& Renderer::flattened(const QPainterPath& path, double scale) {
  // QPainter flattens curves again for every fill; a shape drawn frame after
  // frame at about the same size is flattened once for that size instead.
  // Sizes go in steps of two, and the segments are made for the largest
  // size of a step.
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
  QPainterPath& out = it->second;
  out.setFillRule(path.fillRule());
  out.reserve(path.elementCount() * 4);
  const double pixelsPerUnit = std::ldexp(1.0, step);
  QPointF last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      out.moveTo(e);
    } else if (e.isLineTo() || i + 2 >= path.elementCount()) {
      out.lineTo(e);
    } else {
      const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      // Wang's bound: n straight pieces stay within kFlatness of a cubic
      // whose second differences reach `bend` pixels.
      const QPointF d1 = last - 2 * c1 + c2, d2 = c1 - 2 * c2 + end;
      const double bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) * pixelsPerUnit;
      const int pieces = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * bend / kFlatness))), 1, kMaxPieces);
      for (int k = 1; k < pieces; ++k) {
        const double t = static_cast<double>(k) / pieces, u = 1 - t;
        out.lineTo(u * u * u * last + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end);
      }
      out.lineTo(end);
      i += 2;
    }
    last = path.elementAt(i);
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
