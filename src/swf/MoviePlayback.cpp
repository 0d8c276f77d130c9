#include "swf/MoviePlayback.h"

#include <algorithm>

namespace swf {
namespace {
constexpr int kMaxActionHops = 8;
}

MoviePlayback::MoviePlayback(std::shared_ptr<const MovieDefinition> movie) : stage_(std::move(movie)) {
  timeline_.reset(stage_.frameCount());
  runFrameActions();
}

bool MoviePlayback::gotoFrame(int frame) {
  stage_.beginWork();
  timeline_.gotoFrame(frame);
  return stage_.seek(timeline_.currentFrame());
}

bool MoviePlayback::advance(int frames) {
  // One budget for everything a timer tick does, however many frames and
  // jumps it takes.
  stage_.beginWork();
  bool changed = false;
  for (int i = 0; i < frames; ++i) {
    if (timeline_.isPlaying() && timeline_.advance()) {
      changed = stage_.playTo(timeline_.currentFrame()) || changed;
      changed = runFrameActions() || changed;
    } else {
      changed = stage_.tick() || changed;  // the main timeline stands; sprites play on
    }
  }
  return changed;
}

bool MoviePlayback::animating() const { return (isPlaying() && frameCount() > 1) || stage_.animating(); }

bool MoviePlayback::runFrameActions() {
  bool changed = false;
  for (int hop = 0; hop < kMaxActionHops; ++hop) {
    const int before = timeline_.currentFrame();
    bool jumped = false;
    // The actions belong to the frame entered; copy them, as a jump moves
    // the stage on.
    const std::vector<FrameAction> actions = stage_.frameActions();
    for (const FrameAction& a : actions) {
      int target = -1;
      switch (a.kind) {
        case FrameAction::Kind::Stop: timeline_.stop(); break;
        case FrameAction::Kind::Play: timeline_.play(); break;
        case FrameAction::Kind::NextFrame: target = timeline_.currentFrame() + 1; break;
        case FrameAction::Kind::PreviousFrame: target = std::max(0, timeline_.currentFrame() - 1); break;
        case FrameAction::Kind::GotoFrame: target = a.frame; break;
        case FrameAction::Kind::GotoLabel: target = stage_.movie().root().findLabel(a.label); break;
      }
      if (target < 0) continue;
      timeline_.gotoFrame(target);
      changed = stage_.jump(timeline_.currentFrame()) || changed;
      jumped = jumped || timeline_.currentFrame() != before;
    }
    if (!jumped) break;
  }
  return changed;
}

}  // namespace swf
