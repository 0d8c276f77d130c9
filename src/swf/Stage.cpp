#include "swf/Stage.h"

#include <algorithm>

namespace swf {
namespace {

// At most this many snapshots per movie, and this many objects in them all.
constexpr int kMaxSnapshots = 128;
constexpr int kMinSnapshotInterval = 8;
constexpr size_t kMaxSnapshotObjects = 2'000'000;
// Frame actions that jump to frames with jumps of their own stop after this.
constexpr int kMaxActionHops = 8;
// Object creations and sprite advances one seek may cost.
constexpr size_t kMaxSeekWork = 5'000'000;

std::vector<DisplayObject>::iterator findDepth(std::vector<DisplayObject>& list, uint16_t depth) {
  auto it = std::lower_bound(list.begin(), list.end(), depth,
                             [](const DisplayObject& o, uint16_t d) { return o.depth < d; });
  return it != list.end() && it->depth == depth ? it : list.end();
}

size_t subtreeSize(const DisplayObject& o) {
  size_t n = 1;
  for (const DisplayObject& c : o.children) n += subtreeSize(c);
  return n;
}

}  // namespace

Stage::Stage(std::shared_ptr<const MovieDefinition> movie) : movie_(std::move(movie)) {
  const int frames = std::max(1, frameCount());
  snapshotInterval_ = std::max(kMinSnapshotInterval, (frames + kMaxSnapshots - 1) / kMaxSnapshots);
  snapshots_.resize(frames / snapshotInterval_ + 1);
  seek(0);
}

std::vector<FrameAction> Stage::frameActions() const { return movie_->frameActions(movie_->root(), frame_); }

bool Stage::seek(int n) {
  n = std::clamp(n, 0, std::max(0, frameCount() - 1));
  if (n == frame_) return false;
  changed_ = false;
  if (n < frame_ || n - frame_ > snapshotInterval_) {
    // Start from the nearest stored snapshot at or before n, if it is
    // closer than where the stage stands.
    int slot = n / snapshotInterval_;
    while (slot > 0 && !snapshots_[slot].stored) --slot;
    const int from = slot * snapshotInterval_;
    if (n < frame_ || from > frame_) {
      if (snapshots_[slot].stored) {
        root_ = snapshots_[slot].root;
        objects_ = snapshots_[slot].objects;
        frame_ = from;
        changed_ = true;
      } else {
        resetToStart();
      }
    }
  }
  // A hostile movie can make every step rebuild a huge tree; such a seek
  // gives up on exactness rather than hang the player.
  work_ = 0;
  while (frame_ < n) {
    if (work_ > kMaxSeekWork) {
      frame_ = n;
      break;
    }
    stepForward();
  }
  return changed_;
}

void Stage::resetToStart() {
  root_.clear();
  objects_ = 0;
  frame_ = 0;
  changed_ = true;
  apply(root_, movie_->root(), 0, 0);
  storeSnapshot();
}

void Stage::stepForward() {
  ++frame_;
  apply(root_, movie_->root(), frame_, 0);
  tickChildren(root_, 0);
  storeSnapshot();
}

void Stage::storeSnapshot() {
  if (frame_ % snapshotInterval_ != 0) return;
  Snapshot& s = snapshots_[frame_ / snapshotInterval_];
  if (s.stored || snapshotObjects_ + objects_ > kMaxSnapshotObjects) return;
  s.stored = true;
  s.root = root_;
  s.objects = objects_;
  snapshotObjects_ += objects_;
}

void Stage::apply(std::vector<DisplayObject>& list, const TimelineDefinition& timeline, int frame, int nesting) {
  for (const TagRecord& t : timeline.frameTags(frame)) {
    if (t.code == tag::DoAction) continue;
    const std::optional<DisplayCommand> command = movie_->displayCommand(t);
    if (!command) continue;
    const DisplayCommand& c = *command;
    if (c.kind == DisplayCommand::Kind::Remove) {
      auto it = findDepth(list, c.depth);
      if (it != list.end()) {
        release(*it);
        list.erase(it);
        changed_ = true;
      }
    } else {
      place(list, c, nesting);
    }
  }
}

void Stage::place(std::vector<DisplayObject>& list, const DisplayCommand& c, int nesting) {
  auto it = findDepth(list, c.depth);
  const bool exists = it != list.end();
  if (!c.move && !c.hasCharacter) return;
  if (c.move && !exists) return;  // nothing there to modify
  if (!exists && objects_ >= kMaxObjects) return;

  if (!exists) {
    DisplayObject fresh;
    fresh.depth = c.depth;
    auto at = std::lower_bound(list.begin(), list.end(), c.depth,
                               [](const DisplayObject& o, uint16_t d) { return o.depth < d; });
    it = list.insert(at, std::move(fresh));
    ++objects_;
  } else if (!c.move) {
    // A new object at a taken depth replaces the old one entirely.
    release(*it);
    *it = DisplayObject{};
    it->depth = c.depth;
    ++objects_;
  }
  DisplayObject& o = *it;
  changed_ = true;
  ++work_;
  if (c.hasMatrix) o.matrix = c.matrix;
  if (c.hasColorTransform) o.colorTransform = c.colorTransform;
  if (c.hasRatio) o.ratio = c.ratio;
  if (c.hasName) o.name = c.name;
  if (c.hasClipDepth) o.clipDepth = c.clipDepth;
  if (c.hasBlendMode) o.blendMode = c.blendMode;
  if (c.hasVisible) o.visible = c.visible;
  if (c.hasFilters) o.filters = c.filters;
  const bool newCharacter = c.hasCharacter && (!c.move || o.character != c.character);
  if (c.hasCharacter) o.character = c.character;
  if (newCharacter) {
    for (const DisplayObject& child : o.children) release(child);
    o.children.clear();
    o.timeline = nullptr;
    o.placedAtStep = frame_;
    startSprite(o, nesting + 1);
  }
}

void Stage::startSprite(DisplayObject& o, int nesting) {
  const Character* character = movie_->character(o.character);
  const TimelineDefinition* timeline = character ? movie_->sprite(*character) : nullptr;
  if (!timeline || timeline->frameCount() < 1 || nesting > MovieDefinition::kMaxNesting) return;
  o.timeline = timeline;
  o.frame = 0;
  o.playing = true;
  apply(o.children, *timeline, 0, nesting);
  runSpriteActions(o, nesting);
}

void Stage::tickChildren(std::vector<DisplayObject>& list, int nesting) {
  // A sprite's actions change only its own children, so this list keeps
  // its size while it is walked.
  for (DisplayObject& o : list) {
    if (o.timeline && o.placedAtStep < frame_) advance(o, nesting + 1);
  }
}

void Stage::advance(DisplayObject& sprite, int nesting) {
  ++work_;
  const int count = sprite.timeline->frameCount();
  if (sprite.playing && count > 1) {
    const int next = sprite.frame + 1 < count ? sprite.frame + 1 : 0;
    gotoSpriteFrame(sprite, next, nesting);
    runSpriteActions(sprite, nesting);
  }
  tickChildren(sprite.children, nesting);
}

void Stage::gotoSpriteFrame(DisplayObject& sprite, int frame, int nesting) {
  frame = std::clamp(frame, 0, sprite.timeline->frameCount() - 1);
  if (frame == sprite.frame) return;
  int from = sprite.frame + 1;
  if (frame < sprite.frame) {
    for (const DisplayObject& child : sprite.children) release(child);
    sprite.children.clear();
    from = 0;
  }
  for (int f = from; f <= frame; ++f) apply(sprite.children, *sprite.timeline, f, nesting);
  sprite.frame = frame;
  changed_ = true;
}

void Stage::runSpriteActions(DisplayObject& sprite, int nesting) {
  for (int hop = 0; hop < kMaxActionHops; ++hop) {
    const int before = sprite.frame;
    bool jumped = false;
    for (const FrameAction& a : movie_->frameActions(*sprite.timeline, before)) {
      int target = -1;
      switch (a.kind) {
        case FrameAction::Kind::Stop: sprite.playing = false; break;
        case FrameAction::Kind::Play: sprite.playing = true; break;
        case FrameAction::Kind::NextFrame: target = sprite.frame + 1; break;
        case FrameAction::Kind::PreviousFrame: target = sprite.frame - 1; break;
        case FrameAction::Kind::GotoFrame: target = a.frame; break;
        case FrameAction::Kind::GotoLabel: target = sprite.timeline->findLabel(a.label); break;
      }
      if (a.kind == FrameAction::Kind::GotoLabel && target < 0) continue;
      if (target >= 0 || a.kind == FrameAction::Kind::PreviousFrame) {
        sprite.playing = false;
        gotoSpriteFrame(sprite, target, nesting);
        jumped = jumped || sprite.frame != before;
      }
    }
    // The frame jumped to runs its own actions too.
    if (!jumped) return;
  }
}

void Stage::release(const DisplayObject& object) {
  const size_t n = subtreeSize(object);
  objects_ = objects_ > n ? objects_ - n : 0;
}

}  // namespace swf
