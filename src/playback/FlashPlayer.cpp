#include "playback/FlashPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <chrono>

#include "playback/MovieAddress.h"
#include "playback/PlayerContextMenu.h"
#include "playback/PooledPaint.h"
#include "settings/ApplicationFolder.h"
#include "swf/Limits.h"
#include "swf/Player.h"

namespace {

// A compressed movie never needs more bytes than its uncompressed cap.
constexpr qint64 kMaxFileBytes = static_cast<qint64>(swf::limits::kMaxMovieBytes);
constexpr int kWebTimeoutMs = 60'000;

}  // namespace

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // buttons light up under the pointer
  setAccessibleName(QStringLiteral("影片"));
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &FlashPlayer::onFrameTimer);
  // A long movie is played through once in slices while nothing else
  // happens, so the first seek far into it is as quick as the others.
  prepareTimer_.setInterval(0);
  connect(&prepareTimer_, &QTimer::timeout, this, [this] {
    constexpr int kFramesPerSlice = 64;
    bool more = false;
    if (player_) {
      try {
        more = player_->prepareSeeking(kFramesPerSlice);
      } catch (const std::bad_alloc&) {
        player_->abandonSeekPreparation();  // only the preparation: the movie plays on
      }
    }
    if (!more) prepareTimer_.stop();
  });
}

FlashPlayer::~FlashPlayer() = default;

void FlashPlayer::cancelWebLoad() { reply_.reset(); }

void FlashPlayer::setMovieFrom(const FlashPlayer& other) {
  if (other.loadingFromWeb() || !other.player_) {
    setMovie(other.Movie());  // nothing to share yet: load it the usual way
    return;
  }
  // The movie as read is shared: nothing is read, inflated or fetched again.
  const std::shared_ptr<const swf::Movie> movie = other.player_->sharedMovie();
  replaceMovie(other.address_);
  setReadyState(kLoading);
  install([&] { return std::make_unique<swf::Player>(movie); });
}

void FlashPlayer::replaceMovie(const QString& address) {
  cancelWebLoad();
  pendingFrame_.reset();
  pendingPlaying_.reset();
  address_ = address;
  clearMovie();
}

void FlashPlayer::setMovie(const QString& address) {
  replaceMovie(address);

  const playback::MovieSource source = playback::ResolveMovieAddress(
      address, QDir::currentPath(), settings::ApplicationFolder());
  switch (source.kind) {
    case playback::MovieSource::Kind::None:
      return;
    case playback::MovieSource::Kind::File:
      setReadyState(kLoading);
      loadFile(source.path);
      return;
    case playback::MovieSource::Kind::Web:
      setReadyState(kLoading);
      loadWeb(source.url);
      return;
  }
}

void FlashPlayer::clearMovie() {
  prepareTimer_.stop();
  frame_ = QImage();
  player_.reset();
  view_.resetZoom();
  syncFrameTimer();
  redraw();
  showMoviePointer();
}

void FlashPlayer::loadFile(const QString& path) {
  // Only a regular file: a pipe or a device would block or never end.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxFileBytes) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  install(file.read(kMaxFileBytes));
}

void FlashPlayer::loadWeb(const QUrl& url) {
  if (!web_) web_ = library::NewWebAccess();
  if (!web_) return;  // no web module: as a failed download
  reply_ = web_->get(url, kWebTimeoutMs,
                     {.progress =
                          [this](qint64 received) {
                            if (received > kMaxFileBytes) reply_->abort();
                          },
                      .finished = [this] { onWebFinished(); }});
}

void FlashPlayer::onWebFinished() {
  const std::unique_ptr<library::WebReply> reply = std::move(reply_);
  if (!reply->answer().ok) return;
  install(reply->read(kMaxFileBytes));
}

bool FlashPlayer::survivesMemoryShortage(const std::function<void()>& work) {
  // A movie that needs more memory than there is leaves the player empty,
  // not the program ended.
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    clearMovie();
    return false;
  }
}

void FlashPlayer::install(const QByteArray& file) {
  install([&] {
    return swf::Player::load({reinterpret_cast<const uint8_t*>(file.constData()), static_cast<size_t>(file.size())});
  });
}

void FlashPlayer::install(const std::function<std::unique_ptr<swf::Player>()>& open) {
  const bool installed = survivesMemoryShortage([&] {
    player_ = open();
    if (!player_) return;
    player_->setLoop(loop_);
    player_->setQuality(quality_);
    if (pendingFrame_) player_->gotoFrame(*pendingFrame_);
    if (pendingPlaying_) *pendingPlaying_ ? player_->play() : player_->stop();
  });
  pendingFrame_.reset();
  pendingPlaying_.reset();
  if (!installed || !player_) return;
  prepareTimer_.start();
  syncFrameTimer();
  redraw();
  setReadyState(kComplete);
}

void FlashPlayer::setReadyState(int state) {
  readyState_ = state;
  emit OnReadyStateChange(state);
}

void FlashPlayer::Play() {
  if (loadingFromWeb()) {
    pendingPlaying_ = true;
    return;
  }
  if (player_) player_->play();
  syncFrameTimer();
}

void FlashPlayer::Stop() {
  if (loadingFromWeb()) {
    pendingPlaying_ = false;
    return;
  }
  if (player_) player_->stop();
  syncFrameTimer();
}

void FlashPlayer::Rewind() { GotoFrame(0); }

void FlashPlayer::GotoFrame(int frame) {
  if (loadingFromWeb()) {
    pendingFrame_ = frame;
    pendingPlaying_ = false;
    return;
  }
  if (!player_) return;
  const int before = player_->currentFrame();
  bool changed = false;
  if (!survivesMemoryShortage([&] { changed = player_->gotoFrame(frame); })) return;
  if (changed) {
    redraw();
    followMoviePointer();
  }
  syncFrameTimer();
  showFrameChange(before);
}

void FlashPlayer::StepForward() {
  if (player_) GotoFrame(player_->currentFrame() + 1);
}

void FlashPlayer::StepBack() {
  if (player_) GotoFrame(player_->currentFrame() - 1);
}

int FlashPlayer::CurrentFrame() const { return player_ ? player_->currentFrame() : 0; }
int FlashPlayer::TotalFrames() const { return player_ ? player_->frameCount() : 0; }
bool FlashPlayer::IsPlaying() const { return player_ && player_->isPlaying(); }

void FlashPlayer::setLoop(bool loop) {
  loop_ = loop;
  if (player_) player_->setLoop(loop);
}

void FlashPlayer::setQuality(swf::Quality quality) {
  quality_ = quality;
  if (player_) player_->setQuality(quality);
  redraw();
}

void FlashPlayer::setScaleMode(int mode) {
  view_.setScaleMode(mode);
  redraw();
}

void FlashPlayer::Zoom(int percent) {
  view_.zoom(percent);
  redraw();
}

QTransform FlashPlayer::stageToControl() const {
  if (!player_) return {};
  return view_.stageToControl(player_->stageRect(), QSizeF(size()));
}

QColor FlashPlayer::backgroundColor() const {
  if (!player_) return Qt::white;
  const swf::Rgb bg = player_->background();
  return QColor(bg.r, bg.g, bg.b);
}

void FlashPlayer::syncFrameTimer() {
  // The timer runs only while there is something to animate, so an idle or
  // halted player costs nothing.
  const bool animate = player_ && player_->animating();
  if (animate && !frameTimer_.isActive()) {
    player_->restartClock();
    sinceLastTick_.start();
    const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(player_->frameInterval());
    frameTimer_.start(std::max<int>(1, static_cast<int>(interval.count())));
  } else if (!animate && frameTimer_.isActive()) {
    frameTimer_.stop();
  }
  if (IsPlaying() != playingReported_) {
    playingReported_ = IsPlaying();
    emit playingChanged(playingReported_);
  }
}

void FlashPlayer::onFrameTimer() {
  const auto elapsed = std::chrono::nanoseconds(sinceLastTick_.nsecsElapsed());
  sinceLastTick_.restart();
  if (!player_) return;
  const int before = player_->currentFrame();
  // Only a changed picture is drawn again.
  bool changed = false;
  if (!survivesMemoryShortage([&] { changed = player_->advance(elapsed); })) return;
  if (changed) {
    redraw();
    followMoviePointer();
  }
  showFrameChange(before);
  syncFrameTimer();  // a frame's actions may have stopped the movie
}

void FlashPlayer::showFrameChange(int before) {
  if (CurrentFrame() != before) emit frameChanged(CurrentFrame());
}

void FlashPlayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!player_) {
    painter.fillRect(rect(), backgroundColor());
    drawFocusMark(painter);
    return;
  }
  // The frame is drawn into an image of its own at the full pixel density
  // of what is painted on (the screen, or an image given to render()), on a
  // pool thread (see runInPaintPool), then shown. A frame already drawn is
  // only shown again: uncovering the window costs no drawing.
  const QPaintEngine* engine = painter.paintEngine();
  const qreal density =
      engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatioF() : devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * density).toSize();
  if (!frameStale_ && frame_.size() == pixels && frame_.devicePixelRatio() == density) {
    painter.drawImage(0, 0, frame_);
    drawFocusMark(painter);
    return;
  }
  if (frame_.size() != pixels) frame_ = QImage(pixels, QImage::Format_RGB32);
  frame_.setDevicePixelRatio(density);
  frameStale_ = false;
  const QTransform toControl = stageToControl();
  bool drawn = true;
  playback::runInPaintPool([&] {
    frame_.fill(backgroundColor());
    QPainter framePainter(&frame_);
    // Only the stage is drawn; the rest of the control shows its colour.
    framePainter.setClipRect(toControl.mapRect(player_->stageRect()));
    try {
      player_->draw(framePainter, toControl);
    } catch (const std::bad_alloc&) {
      drawn = false;  // shapes too large to build: given up below, on this thread
    }
  });
  painter.drawImage(0, 0, frame_);
  drawFocusMark(painter);
  if (!drawn) {
    frameStale_ = true;
    // Given up once back in the event loop, unless another movie came first.
    QTimer::singleShot(0, this, [this, failed = player_.get()] {
      if (player_.get() == failed) clearMovie();
    });
  } else if (player_->renderer().lastFrameWaitedForBitmaps()) {
    // A frame decodes a few large bitmaps at most: the rest come in the
    // frames drawn after it, also when the movie stands still.
    QTimer::singleShot(0, this, &FlashPlayer::redraw);
  }
}

void FlashPlayer::redraw() {
  frameStale_ = true;
  update();
}

void FlashPlayer::contextMenuEvent(QContextMenuEvent* event) {
  playback::PlayerContextMenu menu(this);
  menu.exec(event->globalPos());
}

void FlashPlayer::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

bool FlashPlayer::takeInput(const std::function<bool(swf::Player&)>& act) {
  if (!player_) return false;
  const int before = player_->currentFrame();
  bool changed = false;
  if (!survivesMemoryShortage([&] { changed = act(*player_); })) return false;
  if (changed) {
    redraw();
    showFrameChange(before);
    syncFrameTimer();  // a button's actions may have stopped or started the movie
  }
  showMoviePointer();
  return changed;
}

bool FlashPlayer::takePointer(QPointF at, bool (swf::Player::*act)(QPointF)) {
  bool invertible = false;
  const QTransform toStage = player_ ? stageToControl().inverted(&invertible) : QTransform();
  if (!invertible) return false;
  return takeInput([&](swf::Player& p) { return (p.*act)(toStage.map(at)); });
}

void FlashPlayer::showMoviePointer() {
  const swf::Player::Cursor asked = player_ ? player_->cursor() : swf::Player::Cursor::Arrow;
  const Qt::CursorShape wanted = asked == swf::Player::Cursor::PointingHand ? Qt::PointingHandCursor
                                 : asked == swf::Player::Cursor::Text       ? Qt::IBeamCursor
                                                                            : Qt::ArrowCursor;
  // Full screen hides the pointer at rest and shows it again by unsetting
  // it: what the movie asked for is set again then.
  if (wanted == moviePointer_ && (wanted == Qt::ArrowCursor || cursor().shape() == wanted)) return;
  moviePointer_ = wanted;
  if (wanted == Qt::ArrowCursor) {
    unsetCursor();
  } else {
    setCursor(wanted);
  }
}

void FlashPlayer::followMoviePointer() {
  // A button may have come or gone under the pointer at rest. A pointer
  // hidden at rest stays hidden until it moves.
  if (cursor().shape() != Qt::BlankCursor) showMoviePointer();
}

void FlashPlayer::mouseMoveEvent(QMouseEvent* event) {
  takePointer(event->position(), &swf::Player::pointerMoved);
  QWidget::mouseMoveEvent(event);
}

void FlashPlayer::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) takePointer(event->position(), &swf::Player::pointerPressed);
  QWidget::mousePressEvent(event);
}

void FlashPlayer::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) takePointer(event->position(), &swf::Player::pointerReleased);
  QWidget::mouseReleaseEvent(event);
}

void FlashPlayer::leaveEvent(QEvent* event) {
  // Gone from the control: no button is under the pointer any more.
  takeInput([](swf::Player& p) { return p.pointerLeft(); });
  QWidget::leaveEvent(event);
}

void FlashPlayer::keyPressEvent(QKeyEvent* event) {
  // A movie's text field with the keyboard: the clipboard through the
  // desktop's keys.
  if (player_ && player_->hasTextFocus()) {
    const bool copy = event->matches(QKeySequence::Copy), cut = event->matches(QKeySequence::Cut);
    if (copy || cut) {
      if (const QString selected = player_->selectedText(); !selected.isEmpty()) {
        QGuiApplication::clipboard()->setText(selected);
        if (cut) takeInput([](swf::Player& p) { return p.insertText(QString()); });
      }
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      const QString pasted = QGuiApplication::clipboard()->text();
      takeInput([&](swf::Player& p) { return p.insertText(pasted); });
      return;
    }
  }
  // Esc stays the window's (it leaves full screen).
  if (event->key() != Qt::Key_Escape &&
      takeInput([&](swf::Player& p) { return p.keyPressed(event->key(), event->text(), event->modifiers()); })) {
    return;
  }
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) IsPlaying() ? Stop() : Play();  // a held key toggles once
    return;
  }
  QWidget::keyPressEvent(event);
}

void FlashPlayer::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void FlashPlayer::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void FlashPlayer::setShowsFocusMark(bool shows) {
  showsFocusMark_ = shows;
  update();
}

void FlashPlayer::drawFocusMark(QPainter& painter) {
  // Drawn whenever it has the focus, not only after a Tab as the style
  // would: whatever the movie shows, people see where the keys go.
  if (!showsFocusMark_ || !hasFocus()) return;
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
