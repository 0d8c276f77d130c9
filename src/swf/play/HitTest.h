#pragma once

// Which button the pointer is over: the topmost button on the stage whose
// hit area (the filled outlines of its hit state's characters, through
// every matrix down to them) holds the point.

#include <QPointF>
#include <cstdint>
#include <functional>
#include <vector>

#include "swf/Limits.h"
#include "swf/define/MovieDefinition.h"
#include "swf/play/Stage.h"

namespace swf {

// The path to the topmost button whose hit area holds `stagePoint`
// (twips); empty when there is none.
Stage::Path buttonAt(const Stage& stage, QPointF stagePoint);

// The path to the topmost visible object, searched from the top down
// through sprites and buttons, for which `hits` (given the object and the
// point in its own coordinates) is true; empty when there is none.
Stage::Path topmostAt(const Stage& stage, QPointF stagePoint,
                      const std::function<bool(const DisplayObject&, QPointF local)>& hits);

// What a query may still spend (limits::kHitTestWork to begin with).
struct HitWork {
  size_t left = limits::kHitTestWork;
  // Takes `units`; false (and nothing left) when they are not there.
  bool spend(size_t units) {
    if (units > left) {
      left = 0;
      return false;
    }
    left -= units;
    return true;
  }
};

// Whether a character's filled area holds `point`, in the character's own
// coordinates: shapes, morph shapes at `ratio`, text, and sprites by what
// their first frame places. False once `work` runs out.
bool characterContains(const MovieDefinition& movie, uint16_t character, uint16_t ratio, QPointF point,
                       HitWork& work, int nesting = 0);

}  // namespace swf
