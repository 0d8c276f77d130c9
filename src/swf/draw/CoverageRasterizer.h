#pragma once

// An antialiasing scanline filler for the shapes that make up most frames:
// straight-edged outlines in one colour or a gradient, blended straight
// into a 32-bit image. Each edge adds the area it covers to the cells of the rows it
// crosses; a running sum along each row then gives every pixel its exact
// coverage, and the runs between edges are filled whole. For frames of
// hundreds of small shapes this costs about three quarters of what QPainter
// takes for the same fills.

#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <QtGui/qrgb.h>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace swf {

// A gradient's colour at a point: the point mapped into the gradient's
// square (-1..1 both ways) gives a position from 0 to 1, spread beyond that
// as the fill says, and the position one of 256 colours.
struct GradientPaint {
  enum class Form : uint8_t { Linear, Radial, Focal };
  Form form = Form::Linear;
  uint8_t spread = 0;  // FillStyle::Spread
  double focal = 0;    // -1..1 along the square's x axis
  QTransform toSquare;  // device pixels to the square
  const std::array<QRgb, 256>* colors = nullptr;  // premultiplied
};

class CoverageRasterizer {
 public:
  // Pixels are 0xAARRGGBB, premultiplied (an opaque image's alpha is 0xFF);
  // nothing outside `clip` is touched.
  void setTarget(uchar* bits, qsizetype bytesPerLine, const QRect& clip);

  // What a fill costs, in units of about a nanosecond: its edges, the rows
  // they cross and the pixels it covers. A fill that would cost more than
  // `limit` is left out (and still counts as drawn); takeWork() gives what
  // the fills since the last call cost and starts counting again.
  void setWorkLimit(size_t limit) { workLimit_ = limit; }
  size_t takeWork() { return std::exchange(work_, 0); }
  // Whether the last fill was left out for its cost.
  bool leftOut() const { return leftOut_; }

  // Fills the closed outlines of `path` (each subpath closed back to its
  // start) mapped by `m`, with `color` under the path's fill rule. Returns
  // false, drawing nothing, for a path with curves left in it.
  bool fill(const QPainterPath& path, const QTransform& m, QRgb color);
  bool fill(const QPainterPath& path, const QTransform& m, const GradientPaint& paint);

 private:
  struct Edge {
    float x0, y0, x1, y1;
  };
  bool addPath(const QPainterPath& path, const QTransform& m);
  // Counts the cost of rendering the edges added, with `pixelWork` for each
  // pixel covered; false when over the limit.
  bool affordable(double pixelWork);
  void addEdge(double x0, double y0, double x1, double y1);
  // Sweeps the edges' rows, handing `paint` each run of pixels of one
  // coverage (0..255 of `scale`).
  template <class Paint>
  void render(Paint& paint, float scale, bool evenOdd);
  void accumulate(const Edge& e, int rows);

  uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  QRect clip_;
  std::vector<Edge> edges_;  // in device pixels
  double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  // The band being rendered: `cells_` holds a row of `stride_` area sums
  // for each of its rows, `marks_` a bit for each cell written to, so that
  // the runs between them are filled whole.
  std::vector<float> cells_;
  std::vector<uint64_t> marks_;
  int originX_ = 0, bandTop_ = 0, stride_ = 0, markWords_ = 0;
  double edgeRows_ = 0;  // rows the edges added cross
  size_t work_ = 0;
  size_t workLimit_ = SIZE_MAX;
  bool leftOut_ = false;
};

}  // namespace swf
