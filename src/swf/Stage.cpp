#include "swf/Stage.h"

#include <algorithm>

namespace swf {
namespace {

// At most this many snapshots per movie, and this many objects in them all.
constexpr int kMaxSnapshots = 128;
constexpr int kMinSnapshotInterval = 8;
constexpr size_t kMaxSnapshotObjects = 2'000'000;
// Work preparing snapshots may take in one slice (past one frame's), and in
// all over its slices.
constexpr size_t kPrepareSliceWork = 100'000;
constexpr size_t kMaxPrepareWork = 4 * Stage::kWorkBudget;
// Frame actions that jump to frames with jumps of their own stop after this.
constexpr int kMaxActionHops = 8;

using List = std::vector<DisplayObject>;

List::iterator findDepth(List& list, uint16_t depth) {
  auto it = std::lower_bound(list.begin(), list.end(), depth,
                             [](const DisplayObject& o, uint16_t d) { return o.depth < d; });
  return it != list.end() && it->depth == depth ? it : list.end();
}

size_t subtreeSize(const DisplayObject& o) {
  size_t n = 1;
  for (const DisplayObject& c : o.children) n += subtreeSize(c);
  return n;
}

bool anyAnimating(const List& list) {
  for (const DisplayObject& o : list) {
    if (o.timeline && ((o.playing && o.timeline->frameCount() > 1) || anyAnimating(o.children))) return true;
  }
  return false;
}

// The properties a place command sets; the others keep their values.
void setProperties(DisplayObject& o, const DisplayCommand& c) {
  if (c.hasMatrix) o.matrix = c.matrix;
  if (c.hasColorTransform) o.colorTransform = c.colorTransform;
  if (c.hasRatio) o.ratio = c.ratio;
  if (c.hasName) o.name = c.name;
  if (c.hasClipDepth) o.clipDepth = c.clipDepth;
  if (c.hasBlendMode) o.blendMode = c.blendMode;
  if (c.hasVisible) o.visible = c.visible;
  if (c.hasFilters) o.filters = c.filters;
}

}  // namespace

Stage::Stage(std::shared_ptr<const MovieDefinition> movie) : movie_(std::move(movie)) {
  const int frames = std::max(1, frameCount());
  snapshotInterval_ = std::max(kMinSnapshotInterval, (frames + kMaxSnapshots - 1) / kMaxSnapshots);
  snapshots_.resize(frames / snapshotInterval_ + 1);
  resetToStart();
}

std::vector<FrameAction> Stage::frameActions() const { return movie_->frameActions(movie_->root(), frame_); }

bool Stage::animating() const { return anyAnimating(root_); }

int Stage::clampFrame(int n) const { return std::clamp(n, 0, std::max(0, frameCount() - 1)); }

bool Stage::overBudget() {
  if (work_ <= kWorkBudget) return false;
  exact_ = false;
  return true;
}

bool Stage::seek(int n) {
  n = clampFrame(n);
  if (n == frame_ && exact_) return false;
  changed_ = false;
  const bool stepFromHere = exact_ && n >= frame_ && n - frame_ <= snapshotInterval_;
  if (!stepFromHere) {
    // The nearest stored snapshot at or before n, unless the stage stands
    // exactly on a frame between it and n.
    int slot = n / snapshotInterval_;
    while (slot > 0 && !snapshots_[slot].stored) --slot;
    const int from = slot * snapshotInterval_;
    if (!(exact_ && frame_ <= n && frame_ > from)) {
      if (snapshots_[slot].stored) {
        root_ = snapshots_[slot].root;
        objects_ = snapshots_[slot].objects;
        // Restored objects advance from the next step on, even when the
        // snapshot came from a stage that counted further.
        step_ = std::max(step_, snapshots_[slot].step);
        frame_ = from;
        exact_ = true;
        changed_ = true;
      } else {
        resetToStart();
      }
    }
  }
  while (frame_ < n) {
    if (overBudget()) {
      frame_ = n;  // not exact: later snapshots are not taken from here
      break;
    }
    stepForward();
  }
  return changed_;
}

bool Stage::playTo(int n) {
  n = clampFrame(n);
  if (n == frame_ + 1) {
    changed_ = false;
    stepForward();
    return changed_;
  }
  // A loop back: the objects that stay keep playing.
  changed_ = false;
  ++step_;
  rewind(root_, movie_->root(), n, 0);
  frame_ = n;
  exact_ = false;
  tickChildren(root_, 0);
  return true;
}

bool Stage::jump(int n) {
  n = clampFrame(n);
  if (n == frame_) return false;
  changed_ = true;
  if (n > frame_) {
    for (int f = frame_ + 1; f <= n && !overBudget(); ++f) apply(root_, movie_->root(), f, 0);
  } else {
    rewind(root_, movie_->root(), n, 0);
  }
  frame_ = n;
  exact_ = false;
  return true;
}

bool Stage::tick() {
  changed_ = false;
  ++step_;
  tickChildren(root_, 0);
  if (changed_) exact_ = false;
  return changed_;
}

bool Stage::prepareSnapshots(int frames) {
  if (prepared_) return false;
  if (!scout_) scout_ = std::make_unique<Stage>(movie_);
  // Frame by frame, each with the budget of an operation, until the slice
  // has done its share: a slice stays short however heavy the movie.
  const int last = std::max(0, frameCount() - 1);
  const int target = std::min(last, scout_->frame_ + std::max(1, frames));
  size_t sliceWork = 0;
  while (scout_->frame_ < target && scout_->exact_ && sliceWork < kPrepareSliceWork) {
    scout_->beginWork();
    scout_->seek(scout_->frame_ + 1);
    sliceWork += scout_->work_;
  }
  prepareWork_ += sliceWork;
  // Hand the snapshots over; those this stage has already, or has no room
  // for, are dropped at once.
  bool room = true;
  for (size_t slot = 0; slot < snapshots_.size(); ++slot) {
    Snapshot& theirs = scout_->snapshots_[slot];
    if (!theirs.stored) continue;
    Snapshot& ours = snapshots_[slot];
    scout_->snapshotObjects_ -= theirs.objects;
    if (!ours.stored && snapshotObjects_ + theirs.objects <= kMaxSnapshotObjects) {
      snapshotObjects_ += theirs.objects;
      ours = std::move(theirs);
    } else if (!ours.stored) {
      room = false;
    }
    theirs = Snapshot{};
  }
  const bool allStored =
      std::all_of(snapshots_.begin(), snapshots_.end(), [](const Snapshot& s) { return s.stored; });
  if (!room || allStored) {
    abandonPreparation();
    return false;
  }
  // A movie too costly to play through is left to be played as seeks ask.
  if (scout_->frame_ < last && scout_->exact_ && prepareWork_ < kMaxPrepareWork) return true;
  abandonPreparation();
  return false;
}

void Stage::abandonPreparation() {
  scout_.reset();
  prepared_ = true;
}

void Stage::resetToStart() {
  root_.clear();
  objects_ = 0;
  frame_ = 0;
  changed_ = true;
  exact_ = true;
  ++step_;
  apply(root_, movie_->root(), 0, 0);
  storeSnapshot();
}

void Stage::stepForward() {
  ++step_;
  ++frame_;
  apply(root_, movie_->root(), frame_, 0);
  tickChildren(root_, 0);
  storeSnapshot();
}

void Stage::storeSnapshot() {
  if (!exact_ || frame_ % snapshotInterval_ != 0) return;
  Snapshot& s = snapshots_[frame_ / snapshotInterval_];
  if (s.stored || snapshotObjects_ + objects_ > kMaxSnapshotObjects) return;
  s.stored = true;
  s.root = root_;
  s.objects = objects_;
  s.step = step_;
  snapshotObjects_ += objects_;
}

void Stage::apply(List& list, const TimelineDefinition& timeline, int frame, int nesting) {
  ++work_;
  for (const TagRecord& t : timeline.frameTags(frame)) {
    if (overBudget()) return;
    ++work_;
    if (t.code == tag::DoAction) continue;
    const std::optional<DisplayCommand> command = movie_->displayCommand(t);
    if (!command) continue;
    if (command->kind == DisplayCommand::Kind::Remove) {
      auto it = findDepth(list, command->depth);
      if (it != list.end()) {
        release(*it);
        list.erase(it);
        changed_ = true;
      }
    } else {
      place(list, *command, frame, nesting);
    }
  }
}

void Stage::place(List& list, const DisplayCommand& c, int frame, int nesting) {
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
  setProperties(o, c);
  const bool newCharacter = c.hasCharacter && (!c.move || o.character != c.character);
  if (c.hasCharacter) o.character = c.character;
  if (newCharacter) {
    for (const DisplayObject& child : o.children) release(child);
    o.children.clear();
    o.timeline = nullptr;
    o.placedAtStep = step_;
    o.characterFrame = frame;
    if (!c.move) {
      o.birthFrame = frame;
      o.birthCharacter = c.character;
    }
    startSprite(o, nesting + 1);
  }
}

void Stage::rewind(List& list, const TimelineDefinition& timeline, int frame, int nesting) {
  if (overBudget()) return;
  // Objects placed, or given another character, after the frame go; the
  // rest stay as they are, sprites and all, and take the properties the
  // frames up to it give them.
  std::erase_if(list, [&](const DisplayObject& o) {
    if (o.birthFrame <= frame && o.characterFrame <= frame) return false;
    release(o);
    return true;
  });
  for (DisplayObject& o : list) o.survivor = true;
  changed_ = true;
  for (int f = 0; f <= frame && !overBudget(); ++f) {
    ++work_;
    for (const TagRecord& t : timeline.frameTags(f)) {
      ++work_;
      if (t.code == tag::DoAction) continue;
      const std::optional<DisplayCommand> c = movie_->displayCommand(t);
      if (!c) continue;
      auto it = findDepth(list, c->depth);
      // Where no staying object is, the command acts as it did the first time.
      auto asFirstTime = [&] {
        if (c->kind == DisplayCommand::Kind::Place) {
          place(list, *c, f, nesting);
        } else if (it != list.end()) {
          release(*it);
          list.erase(it);
        }
      };
      if (it == list.end() || !it->survivor) {
        asFirstTime();
        continue;
      }
      DisplayObject& o = *it;
      if (f < o.birthFrame || c->kind == DisplayCommand::Kind::Remove) continue;  // about earlier objects
      if (f == o.birthFrame && !c->move && c->hasCharacter) {
        // Other places at this depth in that frame came before the one
        // that made it.
        if (c->character != o.birthCharacter) continue;
        // The place that made it: its properties as placed.
        DisplayObject placed;
        setProperties(placed, *c);
        o.matrix = placed.matrix;
        o.colorTransform = placed.colorTransform;
        o.ratio = placed.ratio;
        o.clipDepth = placed.clipDepth;
        o.blendMode = placed.blendMode;
        o.visible = placed.visible;
        o.name = placed.name;
        o.filters = placed.filters;
        continue;
      }
      place(list, *c, f, nesting);
    }
  }
  for (DisplayObject& o : list) o.survivor = false;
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

void Stage::tickChildren(List& list, int nesting) {
  // A sprite's actions change only its own children, so this list keeps
  // its size while it is walked.
  for (DisplayObject& o : list) {
    if (overBudget()) return;
    if (o.timeline && o.placedAtStep < step_) advance(o, nesting + 1);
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
  if (frame == sprite.frame || overBudget()) return;
  if (frame < sprite.frame) {
    rewind(sprite.children, *sprite.timeline, frame, nesting);
  } else {
    for (int f = sprite.frame + 1; f <= frame && !overBudget(); ++f) apply(sprite.children, *sprite.timeline, f, nesting);
  }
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
        case FrameAction::Kind::PreviousFrame: target = std::max(0, sprite.frame - 1); break;
        case FrameAction::Kind::GotoFrame: target = a.frame; break;
        case FrameAction::Kind::GotoLabel: target = sprite.timeline->findLabel(a.label); break;
      }
      if (target < 0) continue;
      sprite.playing = false;
      gotoSpriteFrame(sprite, target, nesting);
      jumped = jumped || sprite.frame != before;
    }
    // The frame jumped to runs its own actions too.
    if (!jumped || overBudget()) return;
  }
}

void Stage::release(const DisplayObject& object) {
  const size_t n = subtreeSize(object);
  objects_ = objects_ > n ? objects_ - n : 0;
}

}  // namespace swf
