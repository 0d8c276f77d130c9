#include "playback/FlashPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <chrono>

#include "playback/MovieAddress.h"
#include "settings/ApplicationFolder.h"
#include "swf/Decompress.h"
#include "swf/Movie.h"

namespace {

// A compressed movie never needs more bytes than its uncompressed cap.
constexpr qint64 kMaxFileBytes = static_cast<qint64>(swf::kMaxMovieBytes);
constexpr int kWebTimeoutMs = 60'000;

std::shared_ptr<const swf::Movie> parse(const QByteArray& bytes) {
  return swf::Movie::load(
      {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

}  // namespace

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("影片"));
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &FlashPlayer::onFrameTimer);
}

FlashPlayer::~FlashPlayer() {
  if (reply_) reply_->abort();
}

void FlashPlayer::setMovie(const QString& address) {
  if (reply_) {
    QNetworkReply* old = reply_;
    reply_ = nullptr;
    old->abort();
  }
  pendingFrame_.reset();
  pendingPlaying_.reset();
  address_ = address;
  clearMovie();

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
  movie_.reset();
  timeline_.clear();
  view_.resetZoom();
  syncFrameTimer();
  update();
}

void FlashPlayer::loadFile(const QString& path) {
  // Only a regular file: a pipe or a device would block or never end.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxFileBytes) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  install(parse(file.read(kMaxFileBytes)));
}

void FlashPlayer::loadWeb(const QUrl& url) {
  if (!network_) network_ = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  request.setTransferTimeout(kWebTimeoutMs);
  QNetworkReply* reply = network_->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxFileBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { onWebFinished(reply); });
}

void FlashPlayer::onWebFinished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != reply_) return;  // replaced by a newer movie
  reply_ = nullptr;
  if (reply->error() != QNetworkReply::NoError) return;
  install(parse(reply->read(kMaxFileBytes)));
}

void FlashPlayer::install(std::shared_ptr<const swf::Movie> movie) {
  if (!movie) return;
  movie_ = std::move(movie);
  timeline_.reset(movie_->frameCount());
  clock_.setFrameRate(movie_->header().frameRate());
  if (pendingFrame_) timeline_.gotoFrame(*pendingFrame_);
  if (pendingPlaying_) *pendingPlaying_ ? timeline_.play() : timeline_.stop();
  pendingFrame_.reset();
  pendingPlaying_.reset();
  syncFrameTimer();
  update();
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
  timeline_.play();
  syncFrameTimer();
}

void FlashPlayer::Stop() {
  if (loadingFromWeb()) {
    pendingPlaying_ = false;
    return;
  }
  timeline_.stop();
  syncFrameTimer();
}

void FlashPlayer::Rewind() { GotoFrame(0); }

void FlashPlayer::GotoFrame(int frame) {
  if (loadingFromWeb()) {
    pendingFrame_ = frame;
    pendingPlaying_ = false;
    return;
  }
  const int before = timeline_.currentFrame();
  timeline_.gotoFrame(frame);
  syncFrameTimer();
  showFrameChange(before);
}

int FlashPlayer::CurrentFrame() const { return timeline_.currentFrame(); }
int FlashPlayer::TotalFrames() const { return timeline_.frameCount(); }
bool FlashPlayer::IsPlaying() const { return timeline_.isPlaying(); }

void FlashPlayer::setScaleMode(int mode) {
  view_.setScaleMode(mode);
  update();
}

void FlashPlayer::Zoom(int percent) {
  view_.zoom(percent);
  update();
}

QTransform FlashPlayer::stageToControl() const {
  if (!movie_) return {};
  const swf::Rect& stage = movie_->header().stage;
  return view_.stageToControl(QRectF(stage.xMin, stage.yMin, stage.width(), stage.height()), QSizeF(size()));
}

QColor FlashPlayer::backgroundColor() const {
  if (!movie_) return Qt::white;
  const swf::Rgb bg = movie_->background();
  return QColor(bg.r, bg.g, bg.b);
}

void FlashPlayer::syncFrameTimer() {
  // The timer runs only while there is something to animate, so an idle or
  // halted player costs nothing.
  const bool animate = timeline_.isPlaying() && timeline_.frameCount() > 1;
  if (animate && !frameTimer_.isActive()) {
    clock_.restart();
    sinceLastTick_.start();
    const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.frameInterval());
    frameTimer_.start(std::max<int>(1, static_cast<int>(interval.count())));
  } else if (!animate && frameTimer_.isActive()) {
    frameTimer_.stop();
  }
  if (timeline_.isPlaying() != playingReported_) {
    playingReported_ = timeline_.isPlaying();
    emit playingChanged(playingReported_);
  }
}

void FlashPlayer::onFrameTimer() {
  const auto elapsed = std::chrono::nanoseconds(sinceLastTick_.nsecsElapsed());
  sinceLastTick_.restart();
  const int before = timeline_.currentFrame();
  for (int due = clock_.framesDue(elapsed); due > 0; --due) timeline_.advance();
  showFrameChange(before);
}

void FlashPlayer::showFrameChange(int before) {
  if (timeline_.currentFrame() != before) emit frameChanged(timeline_.currentFrame());
}

void FlashPlayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), backgroundColor());
}
