/*
 * Makes the paint for a shape style on the first request for a given style address, shape serial
 * and colour transform, then keeps it in one of four maps so later requests with the same key get
 * the kept object back. Before adding, a map that has reached limits::kMaxPaints entries is
 * emptied, and clear() empties all four. A returned reference or pointer therefore lasts only
 * until its map is next emptied.
 */
#include "swf/draw/PaintCache.h"

#include "swf/Limits.h"
#include "swf/draw/Paint.h"

namespace swf {
namespace {

// A movie of countless styles, or one fading through a colour transform,
// starts a cache again rather than growing it without end.
template <class Map>
void makeRoom(Map& map) {
  // Checked before each insert, so a map never holds more than kMaxPaints entries.
  if (map.size() >= limits::kMaxPaints) map.clear();
}

}  // namespace

const QBrush& PaintCache::brush(const FillStyle& fill, const ColorTransform& colors, uint64_t serial) {
  const Key<FillStyle> key{&fill, serial, colors};
  if (auto found = brushes_.find(key); found != brushes_.end()) return found->second;
  makeRoom(brushes_);
  return brushes_.emplace(key, makeBrush(fill, colors)).first->second;
}

const QPen& PaintCache::pen(const LineStyle& line, const ColorTransform& colors, uint64_t serial) {
  const Key<LineStyle> key{&line, serial, colors};
  if (auto found = pens_.find(key); found != pens_.end()) return found->second;
  makeRoom(pens_);
  return pens_.emplace(key, makePen(line, colors)).first->second;
}

const QPen& PaintCache::thinPen(const LineStyle& line, const ColorTransform& colors, uint64_t serial) {
  const Key<LineStyle> key{&line, serial, colors};
  if (auto found = thinPens_.find(key); found != thinPens_.end()) return found->second;
  makeRoom(thinPens_);
  // Copied, so the kept ordinary pen keeps its own width and cosmetic flag.
  QPen thin = pen(line, colors, serial);
  thin.setCosmetic(true);
  thin.setWidthF(1);
  return thinPens_.emplace(key, thin).first->second;
}

const std::array<QRgb, 256>* PaintCache::gradientColors(const FillStyle& fill, const ColorTransform& colors,
                                                        uint64_t serial) {
  const Key<FillStyle> key{&fill, serial, colors};
  if (auto found = gradients_.find(key); found != gradients_.end()) return found->second.get();
  makeRoom(gradients_);
  auto made = std::make_unique<std::array<QRgb, 256>>();
  // A fill with no table is still kept, as null, so the same key returns null without trying
  // again.
  if (!swf::gradientColors(fill, colors, *made)) made.reset();
  return gradients_.emplace(key, std::move(made)).first->second.get();
}

void PaintCache::clear() {
  brushes_.clear();
  pens_.clear();
  thinPens_.clear();
  gradients_.clear();
}

}  // namespace swf
