#pragma once

// A shape as the engine keeps it: the fill and line styles of a DefineShape
// tag and the outlines built from its edges, in shape coordinates (twips).
// Built once, then drawn for every frame and every instance; how it is
// painted (brushes, pens, gradient tables) is the renderer's business.

#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <atomic>
#include <cstdint>
#include <vector>

#include "swf/read/Records.h"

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

  bool isGradient() const { return kind == Kind::Linear || kind == Kind::Radial || kind == Kind::FocalRadial; }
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
};

struct Shape {
  uint16_t id = 0;
  Rect bounds;  // as declared; a text field's: its box as laid out
  std::vector<ShapeLayer> layers;
  // What the outlines and strokes cover, in twips; cosmetic strokes may
  // reach a few pixels further.
  QRectF drawnBounds;
  // The path elements it holds, for the caches that keep shapes.
  size_t elementCount = 0;
  // Non-zero for a shape made again and again (a text field typed into, a
  // morph shape's ratios, each of which may be let go alone), a new one
  // each time: what is kept for its parts by their addresses is kept under
  // it too, so new parts that come to lie where earlier ones lay never meet
  // what was made for those.
  uint64_t serial = 0;
};

// A serial no shape has had.
inline uint64_t newShapeSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace swf
