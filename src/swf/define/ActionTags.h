#pragma once

// DoAction blocks as the timeline sees them: what a frame asks its own
// timeline to do (stop, play, go to a frame or label, step).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "swf/Limits.h"

namespace swf {

struct FrameAction {
  enum class Kind : uint8_t { Stop, Play, NextFrame, PreviousFrame, GotoFrame, GotoLabel };
  Kind kind = Kind::Stop;
  int frame = 0;      // GotoFrame, from 0
  std::string label;  // GotoLabel; one longer than any label kept never matches
  bool operator==(const FrameAction&) const = default;
};

// The timeline actions of an action block, in order. Every other action is
// stepped over by its length; the block ends at ActionEnd or its last byte.
// Actions inside tellTarget are for other timelines and are left out; at a
// conditional branch the rest of the block is left to the script interpreter.
// Stops after `limit` timeline actions.
std::vector<FrameAction> decodeFrameActions(std::span<const uint8_t> block,
                                            size_t limit = limits::kMaxFrameActions);

}  // namespace swf
