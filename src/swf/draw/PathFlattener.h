#pragma once

// Curves cut into straight pieces for drawing. QPainter flattens curves
// again for every fill; a shape drawn frame after frame at about the same
// size is flattened once for that size instead, and kept.
//
// A path that reaches beyond what can be seen is flattened for the view
// alone: curves outside it become single chords, which changes nothing
// inside it, so zooming far into a movie costs what shows, not what the
// whole shape would take at that size. Such paths are made for one draw.

#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <unordered_map>

namespace swf {

// How far a transform stretches a unit length at most: its largest
// singular value.
double largestStretch(const QTransform& m);

class PathFlattener {
 public:
  // `path` (in shape units) with its curves replaced by straight pieces
  // within a quarter pixel once mapped by `toDevice`. `view` is the device
  // area that can show, grown by how far a stroke may reach beyond its
  // outline. At most limits::kMaxPiecesPerPath pieces (a path that would
  // need more is cut more coarsely), and at most `allowance` new ones:
  // past that, curves become chords. `made` is increased by the pieces
  // made. The result stays valid until the next call.
  // `serial` is the serial of the shape the path belongs to.
  const QPainterPath& flatten(const QPainterPath& path, const QTransform& toDevice, const QRectF& view,
                              size_t allowance, size_t& made, uint64_t serial = 0);

  // Whether `path` mapped by `toDevice` stays within a few times the
  // size of `view`: then it is flattened for its size, and kept.
  static bool fitsView(const QPainterPath& path, const QTransform& toDevice, const QRectF& view);

  // Forgets every kept path (their shapes may be gone).
  void clear();
  size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const QPainterPath* path;
    uint64_t serial;
    int scaleStep;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.path) ^ ((k.serial * 31 + static_cast<size_t>(k.scaleStep)) * 0x9E3779B97F4A7C15ull);
    }
  };

  const QPainterPath& flattenForSize(const QPainterPath& path, uint64_t serial, double stretch, size_t allowance,
                                     size_t& made);
  // Keeps `path` under `key`, counting `elementBytes` it holds of its own;
  // past the memory bound the kept paths start again.
  const QPainterPath& keep(const Key& key, QPainterPath path, size_t elementBytes = 0);
  const QPainterPath& flattenForView(const QPainterPath& path, const QTransform& toDevice, const QRectF& view,
                                     size_t allowance, size_t& made);

  std::unordered_map<Key, QPainterPath, KeyHash> kept_;
  size_t bytes_ = 0;
  QPainterPath viewPath_;  // the last path made for a view
};

}  // namespace swf
