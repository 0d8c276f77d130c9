#include "swf/Player.h"

#include <algorithm>
#include <new>

#include "swf/Limits.h"

namespace swf {

std::unique_ptr<Player> Player::load(std::span<const uint8_t> file, std::string* error) {
  std::shared_ptr<const Movie> movie = Movie::load(file, error);
  if (!movie) return nullptr;
  try {
    return std::make_unique<Player>(std::move(movie));
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
    return nullptr;
  }
}

Player::Player(std::shared_ptr<const Movie> movie)
    : movie_(std::move(movie)),
      definition_(std::make_shared<const MovieDefinition>(movie_)),
      stage_(definition_),
      renderer_(*definition_) {
  clock_.setFrameRate(movie_->header().frameRate());
  stage_.beginWork(limits::kTickWork);
  stage_.start();
}

QRectF Player::stageRect() const {
  const Rect& r = movie_->header().stage;
  return QRectF(r.xMin, r.yMin, static_cast<double>(r.width()), static_cast<double>(r.height()));
}

bool Player::gotoFrame(int frame) {
  stage_.beginWork(limits::kSeekWork);
  const bool changed = stage_.gotoFrame(frame);
  seekCut_ = stage_.budgetMet();
  if (changed) {
    // On work of its own: the seek may have spent all of its own.
    stage_.beginWork(limits::kTickWork);
    buttons_.seeked();
    fields_.forgetFocus();
  }
  return changed;
}

bool Player::advance(std::chrono::nanoseconds elapsed) { return advanceFrames(clock_.framesDue(elapsed)); }

bool Player::advanceFrames(int frames) {
  // One budget for everything a timer tick does, however many frames and
  // jumps it takes.
  stage_.beginWork(limits::kTickWork);
  // First what the last frames left no work for.
  bool changed = buttons_.showPending();
  for (int i = 0; i < frames; ++i) changed = stage_.tick() || changed;
  // A button may have come or gone under a pointer at rest.
  if (changed) buttons_.refresh();
  return changed;
}

void Player::draw(QPainter& painter, const QTransform& stageToDevice) {
  renderer_.draw(painter, stage_.displayList(), stageToDevice);
}

// Input gets a tick's budget of its own: the actions it runs may jump.
bool Player::pointerMoved(QPointF stagePoint) {
  stage_.beginWork(limits::kTickWork);
  overField_ = fields_.overField(stagePoint);
  const bool selected = fields_.moved(stagePoint);
  return buttons_.moved(stagePoint) || selected;
}

bool Player::pointerLeft() {
  stage_.beginWork(limits::kTickWork);
  overField_ = false;
  // A drag selecting text goes on towards where the pointer went.
  const bool selected = fields_.moved(QPointF(-1e7, -1e7));
  return buttons_.left() || selected;
}

bool Player::pointerPressed(QPointF stagePoint) {
  stage_.beginWork(limits::kTickWork);
  const bool focused = fields_.pressed(stagePoint);
  return buttons_.pressed(stagePoint) || focused;
}

bool Player::pointerReleased(QPointF stagePoint) {
  stage_.beginWork(limits::kTickWork);
  fields_.released();
  return buttons_.released(stagePoint);
}

bool Player::keyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
  stage_.beginWork(limits::kTickWork);
  // A field with the keyboard takes the keys it knows.
  if (fields_.hasFocus() && fields_.key(qtKey, text, modifiers)) return true;
  return buttons_.key(buttonKeyCode(qtKey, text));
}

bool Player::insertText(const QString& text) {
  stage_.beginWork(limits::kTickWork);
  return fields_.insert(text);
}

void Player::mixAudio(std::span<int16_t> interleavedStereo, int) {
  std::fill(interleavedStereo.begin(), interleavedStereo.end(), int16_t{0});
}

}  // namespace swf
