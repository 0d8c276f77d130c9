#include "swf/play/Stage.h"

#include <algorithm>

#include "swf/Limits.h"
#include "swf/read/TagCodes.h"

namespace swf {
namespace {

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
    if (o.timeline && o.playing && o.timeline->frameCount() > 1) return true;
    if ((o.timeline || o.isButton) && anyAnimating(o.children)) return true;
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

// Work units for reading `bytes` bytes of actions or labels.
size_t readingWork(size_t bytes) { return 1 + bytes / 16; }

// Work units for a place or remove tag read and applied: decoding it and
// finding its depth take some 50 ns, as measured on a movie of nothing else.
constexpr size_t kCommandWork = 5;

}  // namespace

Stage::Stage(std::shared_ptr<const MovieDefinition> movie)
    : movie_(std::move(movie)), snapshots_(movie_->root().frameCount()) {
  root_.timeline = &movie_->root();
  root_.playing = true;
  beginWork(limits::kSeekWork);
  resetToStart();
}

bool Stage::animating() const { return (root_.playing && frameCount() > 1) || anyAnimating(root_.children); }

int Stage::clampFrame(int n) const { return std::clamp(n, 0, std::max(0, frameCount() - 1)); }

bool Stage::overBudget() {
  if (work_ <= budget_) return false;
  exact_ = false;
  return true;
}

bool Stage::start() {
  changed_ = false;
  rootJumped_ = false;
  runFrameActions(root_, 0);
  if (rootJumped_) exact_ = false;
  return changed_;
}

bool Stage::tick() {
  changed_ = false;
  rootJumped_ = false;
  ++step_;
  const int before = root_.frame;
  advance(root_, 0);
  if (root_.frame == before + 1 && !rootJumped_) {
    storeSnapshot();  // played one frame on, as a seek would have
  } else if (root_.frame != before || rootJumped_ || changed_) {
    exact_ = false;
  }
  return changed_;
}

bool Stage::gotoFrame(int n) {
  root_.playing = false;
  return seek(n);
}

bool Stage::seek(int n) {
  n = clampFrame(n);
  if (n == root_.frame && exact_) return false;
  changed_ = false;
  const bool stepFromHere = exact_ && n >= root_.frame && n - root_.frame <= snapshots_.interval();
  if (!stepFromHere) {
    // The nearest stored snapshot at or before n, unless the stage stands
    // exactly on a frame between it and n.
    int from = 0;
    const SeekSnapshots::Snapshot* snapshot = snapshots_.nearest(n, from);
    if (!(exact_ && root_.frame <= n && root_.frame > from)) {
      if (snapshot) {
        root_.children = snapshot->list;
        objects_ = snapshot->objects;
        // Restored objects advance from the next step on, even when the
        // snapshot came from a stage that counted further.
        step_ = std::max(step_, snapshot->step);
        root_.frame = from;
        exact_ = true;
        changed_ = true;
      } else {
        resetToStart();
      }
    }
  }
  while (root_.frame < n) {
    if (overBudget()) {
      root_.frame = n;  // not exact: later snapshots are not taken from here
      break;
    }
    stepForward();
  }
  return changed_;
}

bool Stage::prepareSnapshots(int frames) {
  if (prepared_) return false;
  if (!scout_) scout_ = std::make_unique<Stage>(movie_);
  // Frame by frame, each with the budget of a seek, until the slice has
  // done its share: a slice stays short however heavy the movie.
  const int last = std::max(0, frameCount() - 1);
  const int target = std::min(last, scout_->frame() + std::max(1, frames));
  size_t sliceWork = 0;
  while (scout_->frame() < target && scout_->exact_ && sliceWork < limits::kPrepareSliceWork) {
    scout_->beginWork(limits::kSeekWork);
    scout_->seek(scout_->frame() + 1);
    sliceWork += scout_->work_;
  }
  prepareWork_ += sliceWork;
  const bool room = snapshots_.takeFrom(scout_->snapshots_);
  if (!room || snapshots_.complete()) {
    abandonPreparation();
    return false;
  }
  // A movie too costly to play through is left to be played as seeks ask.
  if (scout_->frame() < last && scout_->exact_ && prepareWork_ < limits::kMaxPrepareWork) return true;
  abandonPreparation();
  return false;
}

void Stage::abandonPreparation() {
  scout_.reset();
  prepared_ = true;
}

void Stage::resetToStart() {
  root_.children.clear();
  objects_ = 0;
  root_.frame = 0;
  changed_ = true;
  exact_ = true;
  ++step_;
  apply(root_.children, *root_.timeline, 0, 0);
  storeSnapshot();
}

void Stage::stepForward() {
  ++step_;
  ++root_.frame;
  apply(root_.children, *root_.timeline, root_.frame, 0);
  tickChildren(root_.children, 0);
  storeSnapshot();
}

void Stage::storeSnapshot() {
  if (exact_) snapshots_.store(root_.frame, root_.children, objects_, step_);
}

void Stage::advance(DisplayObject& timeline, int nesting) {
  spend(1);
  const int count = timeline.timeline->frameCount();
  if (timeline.playing && count > 1) {
    int next = timeline.frame + 1;
    if (next >= count) {
      // Sprites loop; the main timeline loops only when asked to.
      if (&timeline == &root_ && !loops_) {
        timeline.playing = false;
        next = timeline.frame;
      } else {
        next = 0;
      }
    }
    if (next != timeline.frame) {
      gotoTimelineFrame(timeline, next, nesting);
      // Out of budget, the timeline stays where it was: its frame's actions
      // have run already.
      if (timeline.frame == next) runFrameActions(timeline, nesting);
    }
  }
  tickChildren(timeline.children, nesting);
}

void Stage::tickChildren(List& list, int nesting) {
  // A timeline's actions change only its own children, so this list keeps
  // its size while it is walked.
  for (DisplayObject& o : list) {
    if (overBudget()) return;
    if (o.timeline && o.placedAtStep < step_) advance(o, nesting + 1);
    if (o.isButton) tickChildren(o.children, nesting + 1);
  }
}

void Stage::gotoTimelineFrame(DisplayObject& timeline, int frame, int nesting) {
  frame = std::clamp(frame, 0, timeline.timeline->frameCount() - 1);
  if (frame == timeline.frame || overBudget()) return;
  // What the frames place and remove is what changes the picture.
  if (frame < timeline.frame) {
    rewind(timeline.children, *timeline.timeline, frame, nesting);
  } else {
    for (int f = timeline.frame + 1; f <= frame && !overBudget(); ++f) {
      apply(timeline.children, *timeline.timeline, f, nesting);
    }
  }
  timeline.frame = frame;
}

void Stage::runFrameActions(DisplayObject& timeline, int nesting) {
  for (int hop = 0; hop < limits::kMaxActionHops; ++hop) {
    size_t bytes = 0;
    // The actions belong to the frame entered; they are a copy, as a jump
    // moves the timeline on.
    const std::vector<FrameAction> actions = movie_->frameActions(*timeline.timeline, timeline.frame, &bytes);
    spend(readingWork(bytes));
    const bool jumped = applyActions(timeline, actions, nesting);
    // The frame jumped to runs its own actions too.
    if (!jumped || overBudget()) return;
  }
}

bool Stage::applyActions(DisplayObject& timeline, const std::vector<FrameAction>& actions, int nesting) {
  const int before = timeline.frame;
  bool jumped = false;
  for (const FrameAction& a : actions) {
    int target = -1;
    switch (a.kind) {
      case FrameAction::Kind::Stop: timeline.playing = false; break;
      case FrameAction::Kind::Play: timeline.playing = true; break;
      case FrameAction::Kind::NextFrame: target = timeline.frame + 1; break;
      case FrameAction::Kind::PreviousFrame: target = std::max(0, timeline.frame - 1); break;
      case FrameAction::Kind::GotoFrame: target = a.frame; break;
      case FrameAction::Kind::GotoLabel:
        spend(readingWork(a.label.size()));
        target = timeline.timeline->findLabel(a.label);
        break;
    }
    if (target < 0) continue;
    timeline.playing = false;
    gotoTimelineFrame(timeline, target, nesting);
    jumped = jumped || timeline.frame != before;
  }
  if (jumped && &timeline == &root_) rootJumped_ = true;
  return jumped;
}

DisplayObject* Stage::findObject(const Path& path, DisplayObject** parent) {
  DisplayObject* at = &root_;
  for (const uint16_t depth : path) {
    auto it = findDepth(at->children, depth);
    if (it == at->children.end()) return nullptr;
    if (parent) *parent = at;
    at = &*it;
  }
  return path.empty() ? nullptr : at;
}

const DisplayObject* Stage::objectAt(const Path& path) const {
  return const_cast<Stage*>(this)->findObject(path);
}

bool Stage::setButtonState(const Path& path, uint8_t state) {
  // Without work left the pictures of the new state could not be placed:
  // the button keeps the state it shows (the pointer's input asks again
  // when there is work).
  if (budgetMet()) return false;
  DisplayObject* button = findObject(path);
  if (!button || !button->isButton || button->buttonState == state) return false;
  button->buttonState = state;
  showButtonState(*button, static_cast<int>(path.size()));
  return true;
}

bool Stage::runButtonActions(const Path& path, const std::vector<FrameAction>& actions) {
  DisplayObject* parent = nullptr;
  if (actions.empty() || !findObject(path, &parent) || !parent || !parent->timeline) return false;
  changed_ = false;
  rootJumped_ = false;
  const int nesting = static_cast<int>(path.size()) - 1;
  const bool played = std::any_of(actions.begin(), actions.end(), [](const FrameAction& a) {
    return a.kind == FrameAction::Kind::Play || a.kind == FrameAction::Kind::Stop;
  });
  // The frame jumped to runs its own actions, as a jump in a frame's do.
  if (applyActions(*parent, actions, nesting) && !overBudget()) runFrameActions(*parent, nesting);
  // The main timeline is no longer where playing from frame 0 puts it.
  if (rootJumped_) exact_ = false;
  return changed_ || played;
}

void Stage::apply(List& list, const TimelineDefinition& timeline, int frame, int nesting) {
  spend(1);
  for (const TagRecord& t : timeline.frameTags(frame)) {
    if (overBudget()) return;
    if (t.code == tag::DoAction) {
      spend(1);
      continue;
    }
    spend(kCommandWork);
    if (isRemoveTag(t.code)) {
      const std::optional<uint16_t> depth = removedDepth(t.code, movie_->body(t));
      auto it = depth ? findDepth(list, *depth) : list.end();
      if (it != list.end()) {
        release(*it);
        list.erase(it);
        changed_ = true;
      }
      continue;
    }
    if (const std::optional<DisplayCommand> command = movie_->displayCommand(t)) place(list, *command, frame, nesting);
  }
}

void Stage::place(List& list, const DisplayCommand& c, int frame, int nesting) {
  auto it = findDepth(list, c.depth);
  const bool exists = it != list.end();
  if (!c.move && !c.hasCharacter) return;
  if (c.move && !exists) return;  // nothing there to modify
  if (!exists && objects_ >= limits::kMaxObjects) return;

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
  spend(1);
  setProperties(o, c);
  const bool newCharacter = c.hasCharacter && (!c.move || o.character != c.character);
  if (c.hasCharacter) o.character = c.character;
  if (newCharacter) {
    for (const DisplayObject& child : o.children) release(child);
    o.children.clear();
    o.timeline = nullptr;
    o.isButton = false;  // what the old character was goes with it
    o.buttonState = 0;
    o.field.reset();
    o.placedAtStep = step_;
    o.characterFrame = frame;
    if (!c.move) {
      o.birthFrame = frame;
      o.birthCharacter = c.character;
    }
    startSprite(o, nesting + 1);
    startButton(o, nesting + 1);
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
    spend(1);
    for (const TagRecord& t : timeline.frameTags(f)) {
      if (overBudget()) break;
      if (t.code == tag::DoAction) {
        spend(1);
        continue;
      }
      spend(kCommandWork);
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
  if (!timeline || timeline->frameCount() < 1 || nesting > limits::kMaxNesting) return;
  o.timeline = timeline;
  o.frame = 0;
  o.playing = true;
  apply(o.children, *timeline, 0, nesting);
  runFrameActions(o, nesting);
}

void Stage::startButton(DisplayObject& o, int nesting) {
  const Button* button = movie_->button(o.character);
  if (!button || nesting > limits::kMaxNesting) return;
  o.isButton = true;
  o.buttonState = ButtonRecord::Up;
  showButtonState(o, nesting);
}

void Stage::showButtonState(DisplayObject& o, int nesting) {
  for (const DisplayObject& child : o.children) release(child);
  o.children.clear();
  changed_ = true;
  const Button* button = movie_->button(o.character);
  if (!button) return;
  for (const ButtonRecord& r : button->records) {
    if (!(r.states & o.buttonState) || objects_ >= limits::kMaxObjects || overBudget()) continue;
    spend(1);
    DisplayObject child;
    child.depth = r.depth;
    child.character = r.character;
    child.matrix = r.matrix;
    child.colorTransform = r.colorTransform;
    child.placedAtStep = step_;
    auto at = std::upper_bound(o.children.begin(), o.children.end(), r.depth,
                               [](uint16_t d, const DisplayObject& c) { return d < c.depth; });
    DisplayObject& placed = *o.children.insert(at, std::move(child));
    ++objects_;
    startSprite(placed, nesting + 1);
  }
}

void Stage::release(const DisplayObject& object) {
  const size_t n = subtreeSize(object);
  objects_ = objects_ > n ? objects_ - n : 0;
}

}  // namespace swf
