#include "swf/define/EdgeModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace swf {
namespace {

// An edge oriented so that its fill lies on the right.
struct DirectedEdge {
  int32_t x0, y0, cx, cy, x1, y1;
  bool curve;
};

uint64_t pointKey(int32_t x, int32_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

void addEdge(QPainterPath& path, const DirectedEdge& e) {
  if (e.curve) {
    path.quadTo(e.cx, e.cy, e.x1, e.y1);
  } else {
    path.lineTo(e.x1, e.y1);
  }
}

// Joins the edges of one fill style into closed outlines. Every edge has the
// fill on its right, so where edges meet end to start they belong to the same
// outline, whatever order they were drawn in; holes come out as outlines of
// their own and the even-odd rule leaves them empty.
//
// Edges are found by their start point in a sorted index rather than a hash
// table, so that no choice of points can make the search slow.
QPainterPath closedRegions(const std::vector<DirectedEdge>& edges) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  if (edges.empty()) return path;
  const uint32_t n = static_cast<uint32_t>(edges.size());
  // A line is one element, a curve three; the outlines' starts a few more.
  size_t curves = 0;
  for (const DirectedEdge& e : edges) curves += e.curve ? 1 : 0;
  path.reserve(static_cast<int>(std::min<size_t>(n + 2 * curves + 16, INT32_MAX / 2)));
  std::vector<bool> used(n, false);
  // (start point, edge) in order of point, then edge; and for each run of
  // one point, where its unused edges may begin. Made when first needed:
  // outlines drawn in order need none.
  std::vector<std::pair<uint64_t, uint32_t>> byStart;
  std::vector<uint32_t> cursor;

  // The first unused edge starting at (x, y), or -1.
  auto takeFrom = [&](int32_t x, int32_t y) -> int64_t {
    if (byStart.empty()) {
      byStart.resize(n);
      for (uint32_t i = 0; i < n; ++i) byStart[i] = {pointKey(edges[i].x0, edges[i].y0), i};
      std::sort(byStart.begin(), byStart.end());
      cursor.resize(n);
      for (uint32_t p = 0; p < n; ++p) cursor[p] = p;
    }
    const uint64_t key = pointKey(x, y);
    const auto run = std::lower_bound(byStart.begin(), byStart.end(), std::pair<uint64_t, uint32_t>{key, 0});
    if (run == byStart.end() || run->first != key) return -1;
    uint32_t& p = cursor[run - byStart.begin()];
    while (p < n && byStart[p].first == key && used[byStart[p].second]) ++p;
    if (p == n || byStart[p].first != key) return -1;
    return byStart[p].second;
  };

  for (uint32_t first = 0; first < n; ++first) {
    if (used[first]) continue;
    const DirectedEdge& start = edges[first];
    path.moveTo(start.x0, start.y0);
    int64_t i = first;
    while (i >= 0) {
      used[i] = true;
      const DirectedEdge& e = edges[i];
      addEdge(path, e);
      if (e.x1 == start.x0 && e.y1 == start.y0) break;
      // Most outlines are drawn in order: the next edge is tried first.
      const uint32_t next = static_cast<uint32_t>(i) + 1;
      if (next < n && !used[next] && edges[next].x0 == e.x1 && edges[next].y0 == e.y1) {
        i = next;
      } else {
        i = takeFrom(e.x1, e.y1);
      }
    }
    path.closeSubpath();
  }
  return path;
}

}  // namespace

QRectF buildOutlines(ShapeLayer& layer, std::span<const Edge> edges) {
  const size_t fillCount = layer.fills.size(), lineCount = layer.lines.size();
  // What the edges that draw anything cover: their points, and for strokes
  // half the line's width around them.
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int32_t margin = 0;
  auto cover = [&](const Edge& e) {
    auto take = [&](int32_t x, int32_t y) {
      left = x < left ? x : left;
      right = x > right ? x : right;
      top = y < top ? y : top;
      bottom = y > bottom ? y : bottom;
    };
    take(e.x0, e.y0);
    take(e.x1, e.y1);
    if (e.curve) take(e.cx, e.cy);
  };
  std::vector<std::vector<DirectedEdge>> perFill(fillCount);
  layer.linePaths.assign(lineCount, QPainterPath());
  std::vector<std::pair<int32_t, int32_t>> lineEnd(lineCount, {INT32_MIN, INT32_MIN});
  std::vector<std::pair<int32_t, int32_t>> lineStart(lineCount);

  for (const Edge& e : edges) {
    if (e.fill1 != e.fill0) {
      if (e.fill1 >= 1 && e.fill1 <= fillCount) {
        perFill[e.fill1 - 1].push_back({e.x0, e.y0, e.cx, e.cy, e.x1, e.y1, e.curve});
        cover(e);
      }
      if (e.fill0 >= 1 && e.fill0 <= fillCount) {
        perFill[e.fill0 - 1].push_back({e.x1, e.y1, e.cx, e.cy, e.x0, e.y0, e.curve});
        cover(e);
      }
    }
    if (e.line >= 1 && e.line <= lineCount) {
      cover(e);
      margin = std::max<int32_t>(margin, layer.lines[e.line - 1].width / 2 + 1);
      QPainterPath& path = layer.linePaths[e.line - 1];
      auto& end = lineEnd[e.line - 1];
      auto& start = lineStart[e.line - 1];
      if (end != std::make_pair(e.x0, e.y0)) {
        path.moveTo(e.x0, e.y0);
        start = {e.x0, e.y0};
      }
      addEdge(path, {e.x0, e.y0, e.cx, e.cy, e.x1, e.y1, e.curve});
      end = {e.x1, e.y1};
      // A stroke back at its start is joined there, not capped twice.
      if (end == start && !layer.lines[e.line - 1].noClose) {
        path.closeSubpath();
        end = {INT32_MIN, INT32_MIN};
      }
    }
  }
  layer.fillPaths.resize(fillCount);
  for (size_t i = 0; i < fillCount; ++i) layer.fillPaths[i] = closedRegions(perFill[i]);
  if (left > right) return QRectF();
  return QRectF(QPointF(static_cast<double>(left) - margin, static_cast<double>(top) - margin),
                QPointF(static_cast<double>(right) + margin, static_cast<double>(bottom) + margin));
}

}  // namespace swf
