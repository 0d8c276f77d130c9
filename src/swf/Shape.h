#pragma once

// Shapes: the fill and line styles of a DefineShape tag and the outlines
// built from its edges. A shape is parsed and built once and then drawn for
// every frame and every instance.

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "swf/Records.h"

namespace swf {

struct GradientStop {
  uint8_t ratio = 0;
  Rgba color;
};

struct FillStyle {
  enum class Kind : uint8_t { Solid, Linear, Radial, FocalRadial, Bitmap };
  enum Spread : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
  enum Interpolation : uint8_t { NormalRgb = 0, LinearRgb = 1 };

  Kind kind = Kind::Solid;
  Rgba color;            // solid fills
  QTransform matrix;     // gradient square or bitmap space to shape space
  uint8_t spread = Pad;
  uint8_t interpolation = NormalRgb;
  std::vector<GradientStop> stops;
  double focalPoint = 0;  // -1..1 along the gradient's x axis
  uint16_t bitmapId = 0;
  bool bitmapRepeats = false, bitmapSmoothed = false;
};

struct LineStyle {
  enum Cap : uint8_t { RoundCap = 0, NoCap = 1, SquareCap = 2 };
  enum Join : uint8_t { RoundJoin = 0, BevelJoin = 1, MiterJoin = 2 };

  uint16_t width = 0;  // twips; 0 is a hairline
  Rgba color;
  uint8_t startCap = RoundCap, endCap = RoundCap, join = RoundJoin;
  double miterLimit = 3;
  bool noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
  bool hasFill = false;
  FillStyle fill;  // the stroke's paint when hasFill
};

// A run of records that share one set of style arrays. Shapes that bring new
// style arrays mid-way have several layers, drawn in order, each with its
// fills below its lines.
struct ShapeLayer {
  std::vector<FillStyle> fills;
  std::vector<LineStyle> lines;
  // Parallel to fills and lines: the closed regions of each fill style and
  // the strokes of each line style, in shape coordinates (twips).
  std::vector<QPainterPath> fillPaths;
  std::vector<QPainterPath> linePaths;
  // The paint for an unchanged colour transform, made once.
  std::vector<QBrush> brushes;
  std::vector<QPen> pens;  // width in twips; the renderer adapts it to the scale
};

struct Shape {
  uint16_t id = 0;
  Rect bounds;  // as declared
  std::vector<ShapeLayer> layers;
  // What the outlines and strokes cover, in twips; cosmetic strokes may
  // reach a few pixels further.
  QRectF drawnBounds;
};

// Parses the body of DefineShape `version` (1-4) and builds its outlines.
// Returns false when the body is unusable; a body cut short keeps the edges
// read so far.
bool parseShape(std::span<const uint8_t> body, int version, Shape& out);

// The brush for a fill style seen through a colour transform.
QBrush makeBrush(const FillStyle& fill, const ColorTransform& cx = {});
// The colours of a gradient fill seen through a colour transform, at 256
// even steps from ratio 0 to ratio 255, premultiplied; false for a fill that
// is not a gradient or has no stops.
bool gradientColors(const FillStyle& fill, const ColorTransform& cx, std::array<QRgb, 256>& out);
// The pen for a line style, its width in twips (cosmetic for hairlines).
QPen makePen(const LineStyle& line, const ColorTransform& cx = {});

}  // namespace swf
