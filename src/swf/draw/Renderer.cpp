#include "swf/draw/Renderer.h"

#include <algorithm>
#include <cmath>

#include "swf/Limits.h"

namespace swf {
namespace {

// Lines up to this many device pixels wide are drawn as one-pixel lines; a
// little over one, as matrices stored in 16.16 fixed point rarely scale by
// exactly one.
constexpr double kThinLine = 1.05;
// How far past a shape's outlines its cosmetic strokes may draw, in pixels.
constexpr double kCosmeticReach = 16;
// Work for each path element QPainter takes, and for each piece flattened.
constexpr size_t kElementWork = 8;
constexpr size_t kPieceWork = 8;
// How far, in bitmap pixels, a clipped bitmap's edges are repeated outwards.
constexpr int kMaxEdgePadding = 2048;

struct ActiveClip {
  uint16_t untilDepth;
  QPainterPath mask;  // logical coordinates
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
  forgetGoneShapes();
  work_ = 0;
  cut_ = false;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, quality_ != Quality::Low);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, quality_ == Quality::High);
  // What can show: the window (at least as large as the drawn area) and
  // the caller's clip, in device pixels. Shapes wholly outside it are
  // skipped, and curves far beyond it cut for it.
  painter.setWorldTransform(QTransform());  // keeps a window or viewport the caller set
  deviceBase_ = painter.deviceTransform();
  viewPixels_ = deviceBase_.mapRect(QRectF(painter.window()));
  if (painter.hasClipping()) viewPixels_ &= deviceBase_.mapRect(painter.clipBoundingRect());
  const double pixels = std::max(0.0, viewPixels_.width()) * std::max(0.0, viewPixels_.height());
  budget_ = limits::kDrawWork + static_cast<size_t>(std::min(pixels, 1e12) * limits::kDrawWorkPerPixel);
  directReady_ = prepareDirect(painter);
  decodeAllowance_ = limits::kMaxDecodePixelsPerFrame;
  waitedForBitmaps_ = false;
  masksInForce_ = 0;
  drawList(painter, list, stageToDevice, ColorTransform{}, 0);
  painter.restore();
}

void Renderer::forgetGoneShapes() {
  // Styles and paths are kept by address: when the shapes they belong to
  // are let go, so are they.
  if (movie_.shapeGeneration() == shapeGeneration_) return;
  paints_.clear();
  flattener_.clear();
  shapeGeneration_ = movie_.shapeGeneration();
}

const Shape* Renderer::shapeOf(uint16_t id, uint16_t ratio) {
  const Shape* shape = movie_.shape(id, ratio);
  forgetGoneShapes();  // building it may have let others go
  return shape;
}

bool Renderer::spend(size_t units) {
  if (units > remaining()) {
    cut_ = true;
    return false;
  }
  work_ += units;
  return true;
}

size_t Renderer::painterCost(const QPainterPath& path, const QTransform& pixels, double strokeWidth) const {
  const QRectF box = pixels.mapRect(path.controlPointRect()) & viewPixels_;
  const double area = strokeWidth > 0 ? (box.width() + box.height()) * 2 * std::max(1.0, strokeWidth)
                                      : box.width() * box.height();
  // QPainter's blending costs about twice the engine's own per pixel.
  return static_cast<size_t>(path.elementCount()) * kElementWork + static_cast<size_t>(std::max(0.0, area) * 2);
}

const QPainterPath& Renderer::flatten(const QPainterPath& path, const QTransform& pixels, double reach,
                                      uint64_t serial) {
  size_t made = 0;
  const QPainterPath& out = flattener_.flatten(path, pixels, viewPixels_.adjusted(-reach, -reach, reach, reach),
                                               remaining() / kPieceWork, made, serial);
  work_ += made * kPieceWork;
  return out;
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
  if (nesting > limits::kMaxNesting) return;
  std::vector<ActiveClip> clips;
  bool clipSaved = false;
  auto setClips = [&] {
    masksInForce_ -= clipSaved ? 1 : 0;
    applyClips(painter, clips, clipSaved);
    masksInForce_ += clipSaved ? 1 : 0;
  };
  for (const DisplayObject& o : list) {
    if (remaining() == 0) {
      cut_ = true;
      break;
    }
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
    if (o.timeline || o.isButton) {
      drawList(painter, o.children, m, cx, nesting + 1);
    } else if (o.field) {
      // A field typed into: its own text, selection and caret.
      drawShape(painter, o.field->shape, m, cx);
      drawShape(painter, o.field->decor, m, cx);
    } else if (const Shape* shape = shapeOf(o.character, o.ratio)) {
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
  const QTransform pixels = toDevice * deviceBase_;
  const double density = std::sqrt(std::abs(deviceBase_.determinant()));
  // Cosmetic strokes reach past the outlines by up to their pixel width.
  const double cosmetic = kCosmeticReach * density;
  if (!pixels.mapRect(shape.drawnBounds).adjusted(-cosmetic, -cosmetic, cosmetic, cosmetic).intersects(viewPixels_)) return;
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
  // how far a line reaches); `density` above is per logical pixel.
  const double scale = std::sqrt(std::abs(pixels.determinant()));
  const double stretch = largestStretch(pixels);
  for (const ShapeLayer& layer : shape.layers) {
    for (size_t i = 0; i < layer.fillPaths.size(); ++i) {
      if (layer.fillPaths[i].isEmpty()) continue;
      const QPainterPath& outline = flatten(layer.fillPaths[i], pixels, 2, shape.serial);
      const FillStyle& fill = layer.fills[i];
      if (fill.kind == FillStyle::Kind::Bitmap) {
        drawBitmapFill(qtPainter(), layer.fillPaths[i], outline, fill, toDevice, pixels, colors);
        continue;
      }
      if (direct) {
        direct_.setWorkLimit(remaining());
        const bool drawn = fill.kind == FillStyle::Kind::Solid ? direct_.fill(outline, pixels, argb(fill.color))
                           : fill.isGradient() ? drawGradient(outline, fill, pixels, colors, shape.serial)
                                                               : false;
        if (drawn) {
          work_ += std::min(direct_.takeWork(), remaining());
          cut_ = cut_ || direct_.leftOut();
          continue;
        }
      }
      if (!spend(painterCost(outline, pixels, 0))) continue;
      qtPainter().fillPath(outline, paints_.brush(fill, colors, shape.serial));
    }
    for (size_t i = 0; i < layer.linePaths.size(); ++i) {
      if (layer.linePaths[i].isEmpty()) continue;
      const LineStyle& line = layer.lines[i];
      const QPen& made = paints_.pen(line, colors, shape.serial);
      const double deviceWidth = made.widthF() * (made.isCosmetic() ? density : scale);
      // Strokes thinner than a pixel are drawn one pixel wide, as cosmetic
      // lines: the same picture by QPainter's far faster thin-line stroker,
      // whatever the transform.
      const bool thin = !made.isCosmetic() && deviceWidth <= kThinLine;
      const QPen& pen = thin ? paints_.thinPen(line, colors, shape.serial) : made;
      // How far the stroke reaches past its path: half its width at round
      // joins, a square cap's corner at most, a mitred corner up to the
      // miter limit in whole widths.
      const double width = pen.isCosmetic() ? pen.widthF() * density : made.widthF() * stretch;
      const double strokeReach =
          (pen.joinStyle() == Qt::MiterJoin ? width * std::max(1.0, pen.miterLimit()) : width / 2 * M_SQRT2) + 2;
      // Wide strokes keep their curves for QPainter's stroker unless the
      // path reaches far past the view.
      const QPainterPath& path = pen.isCosmetic() || !flattener_.fitsView(layer.linePaths[i], pixels, viewPixels_)
                                     ? flatten(layer.linePaths[i], pixels, strokeReach, shape.serial)
                                     : layer.linePaths[i];
      if (!spend(painterCost(path, pixels, pen.isCosmetic() ? pen.widthF() * density : deviceWidth))) continue;
      qtPainter().strokePath(path, pen);
    }
  }
}

void Renderer::drawBitmapFill(QPainter& painter, const QPainterPath& shapeOutline, const QPainterPath& outline,
                              const FillStyle& fill, const QTransform& toDevice, const QTransform& pixels,
                              const ColorTransform& colors) {
  // Decoding is work too: past the frame's allowance, a bitmap waits for
  // the next frame.
  const size_t decoding = movie_.bitmapPixelsToDecode(fill.bitmapId);
  if (decoding > decodeAllowance_) {
    cut_ = waitedForBitmaps_ = true;
    return;
  }
  decodeAllowance_ -= decoding;
  QImage image = movie_.bitmap(fill.bitmapId);
  if (image.isNull() || !fill.matrix.isInvertible()) return;
  if (!spend(painterCost(outline, pixels, 0))) return;
  const QSize size = image.size();
  // A clipped bitmap shows its edge pixels past its edges, as far as the
  // outline reaches (within a bound).
  QMargins pad;
  const bool inside = outlineInsideImage(shapeOutline, fill.matrix, size);
  if (!fill.bitmapRepeats && !inside) {
    const QRectF reach = fill.matrix.inverted().map(shapeOutline).controlPointRect();
    auto beyond = [](double v) { return static_cast<int>(std::clamp(std::ceil(v), 0.0, double(kMaxEdgePadding))); };
    pad = QMargins(beyond(-reach.left()), beyond(-reach.top()), beyond(reach.right() - size.width()),
                   beyond(reach.bottom() - size.height()));
  }
  double opacity = 1;
  const bool tint = !onlyScalesAlpha(colors);
  if (!tint) opacity = std::max(0.0f, colors.mulA);
  if (tint || !pad.isNull()) {
    const size_t pixels = static_cast<size_t>(size.width() + pad.left() + pad.right()) *
                          static_cast<size_t>(size.height() + pad.top() + pad.bottom());
    if (pixels > limits::kMaxBitmapPixels || !spend(pixels * 4)) return;
    image = tints_.tinted(fill.bitmapId, image, tint ? colors : ColorTransform{}, pad);
    if (image.isNull()) return;
  }
  const double opacityBefore = painter.opacity();
  painter.setOpacity(opacityBefore * opacity);
  // Nearest pixels when the movie asks for them, and below high quality.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, fill.bitmapSmoothed && quality_ == Quality::High);
  if (pad.isNull() && outlineIsImageRect(shapeOutline, fill.matrix, size)) {
    // The common case, a bitmap placed as it is: drawn as an image.
    painter.setTransform(fill.matrix * toDevice);
    painter.drawImage(QPointF(0, 0), image);
    painter.setTransform(toDevice);
  } else {
    QBrush brush(image);
    const QTransform imageToShape = QTransform::fromTranslate(-pad.left(), -pad.top()) * fill.matrix;
    brush.setTransform(imageToShape);
    if (fill.bitmapRepeats || inside) {
      painter.fillPath(outline, brush);
    } else {
      // Past the padding (an outline reaching very far) the fill stays
      // empty rather than tiling.
      painter.save();
      QPainterPath box;
      box.addRect(QRectF(QPointF(0, 0), image.size()));
      painter.setClipPath(imageToShape.map(box), Qt::IntersectClip);
      painter.fillPath(outline, brush);
      painter.restore();
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, quality_ == Quality::High);
  painter.setOpacity(opacityBefore);
}

bool Renderer::drawGradient(const QPainterPath& outline, const FillStyle& fill, const QTransform& pixels,
                            const ColorTransform& colors, uint64_t serial) {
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
  paint.colors = paints_.gradientColors(fill, colors, serial);
  return paint.colors && direct_.fill(outline, pixels, paint);
}

QPainterPath Renderer::maskOf(const DisplayObject& o, const QTransform& parentToDevice, int nesting) {
  QPainterPath mask;
  mask.setFillRule(Qt::WindingFill);
  if (nesting > limits::kMaxNesting) return mask;
  const QTransform m = o.matrix * parentToDevice;
  if (o.timeline || o.isButton) {
    for (const DisplayObject& child : o.children) {
      if (child.clipDepth == 0) mask.addPath(maskOf(child, m, nesting + 1));
    }
  } else if (const Shape* shape = shapeOf(o.character, o.ratio)) {
    const QTransform pixels = m * deviceBase_;
    for (const ShapeLayer& layer : shape->layers) {
      for (const QPainterPath& p : layer.fillPaths) {
        if (p.isEmpty()) continue;
        const QPainterPath& flat = flatten(p, pixels, 2, shape->serial);
        if (spend(static_cast<size_t>(flat.elementCount()) * kElementWork)) mask.addPath(m.map(flat));
      }
    }
  }
  return mask;
}

}  // namespace swf
