#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <random>
#include <sstream>

#include "EngineFixtures.h"
#include "swf/Limits.h"
#include "swf/read/TagCodes.h"

using namespace swfwriter;

namespace {

// Everything about a display list that can show, nested sprites included.
std::string dump(const std::vector<swf::DisplayObject>& list) {
  std::ostringstream out;
  for (const swf::DisplayObject& o : list) {
    const QTransform& m = o.matrix;
    out << "[" << o.depth << ":" << o.character << " " << m.m11() << "," << m.m12() << "," << m.m21() << ","
        << m.m22() << "," << m.dx() << "," << m.dy() << " a" << o.colorTransform.mulA << " r" << o.ratio << " c"
        << o.clipDepth;
    if (o.timeline) out << " f" << o.frame << (o.playing ? "p" : "s") << " {" << dump(o.children) << "}";
    out << "]";
  }
  return out.str();
}

ShapeBuilder box(int32_t size, Rgba color) {
  ShapeBuilder b;
  b.rect(0, 0, size, size, b.addFill(FillStyle::solid(color)));
  return b;
}

// A long movie with sprites that loop, stop themselves, come and go, and
// main-timeline objects that move, change and vanish.
Bytes busyMovie(int frames) {
  TagStream t;
  t.defineShape(1, box(200, {255, 0, 0}), 3);
  t.defineShape(2, box(300, {0, 0, 255}), 3);
  TagStream spinner;  // 5 frames, loops
  spinner.place(1, 1);
  spinner.showFrame();
  for (int i = 1; i < 5; ++i) {
    spinner.moveTo(1, {1, 1, 0.1 * i, 0, 40 * i, 0});
    if (i == 3) spinner.place(2, 2);
    spinner.showFrame();
  }
  t.defineSprite(10, spinner);
  TagStream once;  // plays 7 frames, then stops itself
  once.place(1, 10);
  once.showFrame();
  for (int i = 1; i < 7; ++i) {
    once.moveTo(1, Matrix::translate(i * 10, 0));
    if (i == 6) once.doAction(actions::stop());
    once.showFrame();
  }
  t.defineSprite(11, once);

  for (int f = 0; f < frames; ++f) {
    if (f % 37 == 0) t.place(5, 11, Matrix::translate(f, 0));
    if (f % 37 == 20) t.remove(5);
    if (f % 11 == 0) t.place(static_cast<uint16_t>(10 + (f / 11) % 4), 10, Matrix::translate(0, f));
    if (f % 11 == 5) t.remove(static_cast<uint16_t>(10 + (f / 11) % 4));
    t.moveTo(2, Matrix::translate(f * 3, f * 2));
    if (f == 0) t.place(2, 1);
    if (f % 50 == 49) {
      ColorTransform fade;
      fade.mulA = static_cast<int16_t>(256 - f % 200);
      t.placeObject2(2, 2, nullptr, &fade, f % 65536, {}, -1, true);  // a new character, same place
    }
    t.showFrame();
  }
  return writeMovie(t);
}

}  // namespace

TEST(DisplayList, PlaceModifyReplaceAndRemove) {
  TagStream t;
  t.defineShape(1, box(100, {1, 1, 1}), 3);
  t.defineShape(2, box(100, {2, 2, 2}), 3);
  t.place(3, 1, Matrix::translate(100, 200));
  t.place(1, 2);
  t.showFrame();
  t.moveTo(3, Matrix::translate(300, 400));  // modify: same object, new place
  t.showFrame();
  t.placeObject2(3, 2, nullptr, nullptr, 9, {}, -1, true);  // replace: new character, place kept
  t.showFrame();
  t.remove(1);
  t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  const auto& list = p.stage().displayList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].depth, 1);  // kept in depth order
  EXPECT_EQ(list[1].matrix.dx(), 100);
  p.gotoFrame(1);
  EXPECT_EQ(list[1].character, 1);
  EXPECT_EQ(list[1].matrix.dx(), 300);
  p.gotoFrame(2);
  EXPECT_EQ(list[1].character, 2);
  EXPECT_EQ(list[1].matrix.dy(), 400);
  EXPECT_EQ(list[1].ratio, 9);
  p.gotoFrame(3);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].depth, 3);
}

TEST(DisplayList, FirstVersionPlaceAndRemove) {
  TagStream t;
  t.defineShape(1, box(100, {1, 1, 1}), 1);
  Bytes place;
  putU16(place, 1);  // character
  putU16(place, 6);  // depth
  putMatrix(place, Matrix::translate(40, 60));
  // A colour transform keeping only red; PlaceObject's has no alpha terms.
  BitWriter cx;
  cx.ub(0, 1);
  cx.ub(1, 1);
  cx.ub(10, 4);
  for (int v : {256, 0, 0}) cx.sb(v, 10);
  const Bytes& cxBytes = cx.bytes();
  place.insert(place.end(), cxBytes.begin(), cxBytes.end());
  t.tag(tags::PlaceObject, place);
  t.showFrame();
  Bytes remove;
  putU16(remove, 1);
  putU16(remove, 6);
  t.tag(tags::RemoveObject, remove);
  t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  const auto& list = p.stage().displayList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].depth, 6);
  EXPECT_EQ(list[0].matrix.dy(), 60);
  EXPECT_EQ(list[0].colorTransform.mulG, 0);
  EXPECT_EQ(list[0].colorTransform.mulA, 1);
  p.advanceFrames(1);
  EXPECT_TRUE(list.empty());
}

TEST(DisplayList, PlaceObject3KeepsFiltersBlendModeAndVisibility) {
  Bytes body = {0x06, 0x23};  // character and matrix; filters, blend mode, visibility
  putU16(body, 4);            // depth
  putU16(body, 1);            // character
  putMatrix(body, Matrix::translate(20, 40));
  putU8(body, 2);  // two filters: a blur and a drop shadow
  putU8(body, 1);
  for (int i = 0; i < 9; ++i) putU8(body, static_cast<uint8_t>(i));
  putU8(body, 0);
  for (int i = 0; i < 23; ++i) putU8(body, 0xAA);
  putU8(body, 3);  // multiply
  putU8(body, 0);  // invisible
  const auto c = swf::decodeDisplayCommand(swf::tag::PlaceObject3, body);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->depth, 4);
  EXPECT_EQ(c->matrix.dy(), 40);
  ASSERT_TRUE(c->filters);
  ASSERT_EQ(c->filters->size(), 2u);
  EXPECT_EQ((*c->filters)[0].type, 1);
  EXPECT_EQ((*c->filters)[0].parameters.size(), 9u);
  EXPECT_EQ((*c->filters)[1].parameters.size(), 23u);
  EXPECT_TRUE(c->hasBlendMode);
  EXPECT_EQ(c->blendMode, 3);
  EXPECT_FALSE(c->visible);
  // Cut anywhere in the decorations, the place itself still holds.
  for (size_t n = 10; n < body.size(); ++n) {
    EXPECT_TRUE(swf::decodeDisplayCommand(swf::tag::PlaceObject3, std::span(body).first(n))) << n;
  }
}

// Any frame reached by seeking, forwards or backwards, shows what playing
// from frame 0 to it shows: sprites at the same frames of their own, with
// the same children.
TEST(DisplayList, SeekingShowsWhatPlayingShows) {
  const auto movie = movieOf(busyMovie(600));
  ASSERT_TRUE(movie);
  swf::Player player(movie);
  std::vector<std::string> played;
  for (int f = 0; f < 600; ++f) {
    ASSERT_EQ(player.currentFrame(), f);
    played.push_back(dump(player.stage().displayList()));
    player.advanceFrames(1);
  }
  EXPECT_EQ(player.currentFrame(), 0);  // looped
  EXPECT_EQ(dump(player.stage().displayList()), played[0]);

  swf::Player seeker(movie);
  // Half the snapshots come from preparing ahead, half from seeking.
  for (int slice = 0; slice < 5; ++slice) seeker.prepareSeeking(60);
  std::mt19937 random(3);
  for (int i = 0; i < 300; ++i) {
    const int frame = static_cast<int>(random() % 600);
    seeker.gotoFrame(frame);
    ASSERT_EQ(dump(seeker.stage().displayList()), played[frame]) << "frame " << frame;
    // The main timeline halted, its sprites play on; the next seek is exact again.
    if (i % 10 == 0) seeker.advanceFrames(3);
  }
  EXPECT_LT(seeker.stage().objectCount(), 100u);
  while (seeker.prepareSeeking(60)) {
  }
  for (int frame : {599, 17, 333}) {
    seeker.gotoFrame(frame);
    ASSERT_EQ(dump(seeker.stage().displayList()), played[frame]) << "frame " << frame;
  }
}

TEST(FrameActions, StopPlayGotoAndLabelsSteerTheMainTimeline) {
  // Frames 0..9; frame 3 is labelled "loop"; frame 7 jumps back to it and
  // plays on; frame 5 has a stop that a later play overrides.
  TagStream t;
  for (int f = 0; f < 10; ++f) {
    if (f == 3) t.frameLabel("loop");
    if (f == 7) {
      Bytes jump = actions::gotoLabel("LOOP");  // labels match without regard to case
      const Bytes play = actions::play();
      jump.insert(jump.end(), play.begin(), play.end());
      t.doAction(jump);
    }
    t.showFrame();
  }
  swf::Player p(movieOf(writeMovie(t)));
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    p.advanceFrames(1);
    seen.push_back(p.currentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3, 4}));
}

TEST(FrameActions, MovieThatStopsOnItsLastFrameStaysThere) {
  TagStream t;
  for (int f = 0; f < 4; ++f) {
    if (f == 3) t.doAction(actions::stop());
    t.showFrame();
  }
  swf::Player p(movieOf(writeMovie(t)));
  EXPECT_TRUE(p.isPlaying());
  p.advanceFrames(10);
  EXPECT_EQ(p.currentFrame(), 3);
  EXPECT_FALSE(p.isPlaying());
  // A stop on frame 0 holds the movie from the start.
  TagStream held;
  held.doAction(actions::stop());
  held.showFrame();
  held.showFrame();
  EXPECT_FALSE(swf::Player(movieOf(writeMovie(held))).isPlaying());
}

TEST(FrameActions, GotoHaltsAndNextPreviousStep) {
  TagStream t;
  t.showFrame();
  t.doAction(actions::gotoFrame(4));  // frame 1: go to frame 4 and halt
  t.showFrame();
  t.showFrame();
  t.showFrame();
  t.doAction(actions::previousFrame());  // frame 4: back one and halt
  t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  p.advanceFrames(1);
  // Frame 1 jumps to 4, whose own action steps back to 3.
  EXPECT_EQ(p.currentFrame(), 3);
  EXPECT_FALSE(p.isPlaying());
  // The caller's goto runs no actions of the frame it shows.
  p.gotoFrame(4);
  EXPECT_EQ(p.currentFrame(), 4);
}

TEST(FrameActions, LoopingOffHaltsOnTheLastFrame) {
  TagStream t;
  for (int f = 0; f < 3; ++f) t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  p.setLoop(false);
  p.advanceFrames(5);
  EXPECT_EQ(p.currentFrame(), 2);
  EXPECT_FALSE(p.isPlaying());
}

TEST(Sprites, RunTheirOwnTimelinesAndActions) {
  TagStream t;
  t.defineShape(1, box(100, {0, 0, 0}), 3);
  TagStream looping;  // three frames, loops
  looping.place(1, 1);
  looping.showFrame();
  looping.showFrame();
  looping.showFrame();
  t.defineSprite(10, looping);
  TagStream stopping;  // stops itself on its second frame
  stopping.showFrame();
  stopping.doAction(actions::stop());
  stopping.showFrame();
  stopping.showFrame();
  t.defineSprite(11, stopping);
  t.place(1, 10);
  t.place(2, 11);
  t.showFrame();
  t.showFrame();  // the main timeline has two frames and loops
  swf::Player p(movieOf(writeMovie(t)));
  const auto& list = p.stage().displayList();
  std::vector<int> loopingFrames, stoppingFrames;
  for (int i = 0; i < 5; ++i) {
    p.advanceFrames(1);
    loopingFrames.push_back(list[0].frame);
    stoppingFrames.push_back(list[1].frame);
  }
  // The sprites stay on the stage when the main timeline loops, and play on.
  EXPECT_EQ(loopingFrames, (std::vector<int>{1, 2, 0, 1, 2}));
  EXPECT_EQ(stoppingFrames, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_FALSE(list[1].playing);
}

// A movie that stops its main timeline (or has one frame) and animates in
// its sprites; sprites inside sprites with timelines of other lengths.
TEST(Sprites, PlayOnWhileTheirParentsStandOrLoop) {
  auto clip = [](int frames, const Bytes& firstFrameActions = {}) {
    TagStream t;
    for (int f = 0; f < frames; ++f) {
      if (f == 0 && !firstFrameActions.empty()) t.doAction(firstFrameActions);
      t.showFrame();
    }
    return t;
  };
  for (int mainFrames : {1, 5}) {
    SCOPED_TRACE(mainFrames);
    TagStream t;
    t.defineSprite(10, clip(10));
    TagStream withChild;
    withChild.place(1, 10);
    withChild.showFrame();
    withChild.showFrame();
    t.defineSprite(11, withChild);
    t.place(1, 11);
    t.doAction(actions::stop());  // the main timeline stands on frame 0
    for (int f = 0; f < mainFrames; ++f) t.showFrame();
    swf::Player p(movieOf(writeMovie(t)));
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.animating());
    p.advanceFrames(5);
    const swf::DisplayObject& outer = p.stage().displayList().at(0);
    EXPECT_EQ(outer.frame, 1);                 // 5 steps in a 2-frame loop
    EXPECT_EQ(outer.children.at(0).frame, 5);  // the child kept playing through its parent's loops
  }

  // A 24-frame clip on a 4-frame main timeline that loops.
  TagStream t;
  t.defineSprite(10, clip(24));
  t.place(1, 10);
  for (int f = 0; f < 4; ++f) t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  p.advanceFrames(10);
  EXPECT_EQ(p.currentFrame(), 2);
  EXPECT_EQ(p.stage().displayList().at(0).frame, 10);
}

// Jumps of frame actions keep the objects placed at or before the frame
// jumped to, with their properties as of that frame; later ones go.
TEST(FrameActions, JumpsBackKeepObjectsThatWereThereAlready) {
  TagStream t;
  t.defineShape(1, box(100, {0, 0, 0}), 3);
  t.defineSprite(10, [] {
    TagStream s;
    for (int f = 0; f < 20; ++f) s.showFrame();
    return s;
  }());
  t.place(1, 10, Matrix::translate(100, 0));  // frame 0: a clip
  t.showFrame();
  t.moveTo(1, Matrix::translate(500, 0));  // frame 1: moved
  t.place(2, 1);                           // and a shape
  t.showFrame();
  t.doAction(actions::gotoFrame(0));  // frame 2: back to 0 and halt
  t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  p.advanceFrames(2);
  EXPECT_EQ(p.currentFrame(), 0);
  EXPECT_FALSE(p.isPlaying());
  const auto& list = p.stage().displayList();
  ASSERT_EQ(list.size(), 1u);               // the shape placed on frame 1 is gone
  EXPECT_EQ(list[0].matrix.dx(), 100);      // the clip is where frame 0 puts it
  EXPECT_EQ(list[0].frame, 2);              // and kept its own frame
  EXPECT_FALSE(p.stage().exact());
  p.gotoFrame(0);                           // a seek from outside is exact again
  EXPECT_EQ(p.stage().displayList()[0].frame, 0);
}

// An object given another character keeps it, and its sprite's state, over
// a jump back to a frame after the change; before the change, it goes.
TEST(FrameActions, JumpsBackKnowWhenAnObjectGotItsCharacter) {
  auto clip = [] {
    TagStream s;
    for (int f = 0; f < 20; ++f) s.showFrame();
    return s;
  };
  auto movie = [&](bool jumpBack) {
    TagStream t;
    t.defineSprite(10, clip());
    t.defineSprite(11, clip());
    t.place(1, 10);
    t.showFrame();
    t.placeObject2(1, 11, nullptr, nullptr, -1, {}, -1, true);  // frame 1: sprite 11 in its place
    t.showFrame();
    t.showFrame();
    if (jumpBack) {
      Bytes back = actions::gotoFrame(1);
      const Bytes play = actions::play();
      back.insert(back.end(), play.begin(), play.end());
      t.doAction(back);  // frame 3: back to frame 1, playing
      t.showFrame();
    }
    return movieOf(writeMovie(t));
  };
  const struct {
    const char* name;
    bool jumpBack;
    int character, frame;
  } cases[] = {
      {"jump back to after the change", true, 11, 2},  // 11 placed on frame 1 and advanced twice
      {"loop back to before it", false, 10, 0},       // frame 0 places 10 anew
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    swf::Player p(movie(c.jumpBack));
    p.advanceFrames(3);
    const swf::DisplayObject& o = p.stage().displayList().at(0);
    EXPECT_EQ(o.character, c.character);
    EXPECT_EQ(o.frame, c.frame);
  }
}

TEST(Sprites, SelfPlacingSpritesStopAtTheNestingAndObjectLimits) {
  TagStream t;
  TagStream self;
  self.place(1, 10);
  self.place(2, 10);  // two copies of itself: the tree doubles at each level
  self.place(3, 10);
  self.showFrame();
  self.showFrame();
  t.defineSprite(10, self);
  t.place(1, 10);
  for (int i = 0; i < 4; ++i) t.showFrame();
  swf::Player p(movieOf(writeMovie(t)));
  EXPECT_LE(p.stage().objectCount(), swf::limits::kMaxObjects);
  EXPECT_GT(p.stage().objectCount(), 1000u);
  p.advanceFrames(3);
  p.gotoFrame(0);
  EXPECT_LE(p.stage().objectCount(), swf::limits::kMaxObjects);
}

// Timeline actions behind tellTarget belong to other timelines; after a
// conditional branch only the interpreter knows what runs.
TEST(FrameActions, DecodedOnlyWhereTheyCertainlyApplyHere) {
  using K = swf::FrameAction::Kind;
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  auto setTarget = [](const std::string& t) {
    Bytes b{0x8B};
    putU16(b, static_cast<uint16_t>(t.size() + 1));
    putString(b, t);
    return b;
  };
  const Bytes push = {0x96, 2, 0, 0, 0};  // an action to step over
  const Bytes jumpOverStop = {0x99, 2, 0, 1, 0};
  const Bytes branch = {0x9D, 2, 0, 0, 0};
  const struct {
    const char* name;
    Bytes block;
    std::vector<K> kinds;
  } cases[] = {
      {"plain", join({push, actions::stop(), actions::play()}), {K::Stop, K::Play}},
      {"tellTarget", join({setTarget("/menu"), actions::stop(), setTarget(""), actions::play()}), {K::Play}},
      {"SetTarget2", join({{0x20}, actions::stop()}), {}},
      {"jump", join({jumpOverStop, actions::stop(), actions::play()}), {K::Play}},
      {"branch", join({actions::play(), branch, actions::stop()}), {K::Play}},
      {"cut short", Bytes{0x81, 2, 0, 5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<K> kinds;
    for (const swf::FrameAction& a : swf::decodeFrameActions(c.block)) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}
