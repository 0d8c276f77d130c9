#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTransform>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "library/WebAccess.h"
#include "playback/StageView.h"
#include "swf/draw/Renderer.h"


namespace swf {
class Player;
}

// The Flash player control: plays one movie from a file or an http address.
// It starts empty; setting Movie loads the movie and plays it from frame 0 in
// a loop at the movie's frame rate. Frames count from 0.
class FlashPlayer : public QWidget {
  Q_OBJECT

 public:
  // Values of OnReadyStateChange.
  static constexpr int kLoading = 0;
  static constexpr int kComplete = 4;

  explicit FlashPlayer(QWidget* parent = nullptr);
  ~FlashPlayer() override;

  // The address last set, unchanged; "" when none was.
  QString Movie() const { return address_; }
  // Replaces the current movie. A local movie is loaded before this returns,
  // so GotoFrame and Play may follow at once; a web movie loads in the
  // background and takes the requests made meanwhile when it arrives. ""
  // leaves the control empty; so does anything that is not a movie.
  void setMovie(const QString& address);
  // Shows the movie `other` shows, as it has already read it (a web movie
  // is not fetched again); Movie becomes its address. Frame 0, playing.
  void setMovieFrom(const FlashPlayer& other);

  void Play();
  void Stop();
  // Shows frame 0 and halts.
  void Rewind();
  // Shows the frame and halts; numbers outside the movie show its nearest end.
  void GotoFrame(int frame);
  int CurrentFrame() const;
  int TotalFrames() const;
  bool IsPlaying() const;

  // 0 fits the whole stage keeping its proportions, 3 shows it at its own size.
  int ScaleMode() const { return view_.scaleMode(); }
  void setScaleMode(int mode);
  // Relative and cumulative: 200 shows twice the area, 40 shows 40 % of it.
  void Zoom(int percent);

  int ReadyState() const { return readyState_; }
  // The stage colour of the movie, white without one.
  QColor backgroundColor() const;
  // Where the movie's stage (in twips) lies in the control: what the
  // movie is drawn with. Identity without a movie.
  QTransform stageToControl() const;

  // Player settings of the context menu: looping at the end (on by
  // default) and drawing quality (high by default). Both outlast movies.
  bool Loop() const { return loop_; }
  void setLoop(bool loop);
  swf::Quality Quality() const { return quality_; }
  void setQuality(swf::Quality quality);
  // One frame on or back, halting there.
  void StepForward();
  void StepBack();
  bool hasMovie() const { return player_ != nullptr; }
  // A web movie is on its way.
  bool isLoadingFromWeb() const { return loadingFromWeb(); }
  // The frame timer runs: something on the stage moves.
  bool isAnimating() const { return frameTimer_.isActive(); }
  // Whether the control marks itself when it has the keyboard focus (not
  // wanted where it fills the screen alone).
  void setShowsFocusMark(bool shows);

 signals:
  void OnReadyStateChange(int newState);
  // The frame on show changed (by playing or by a request).
  void frameChanged(int frame);
  // IsPlaying changed.
  void playingChanged(bool playing);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The movie's buttons take the pointer and keys.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Keys go to the movie first; Space plays or pauses.
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void clearMovie();
  // The picture changed: draw it anew at the next paint.
  void redraw();
  void loadFile(const QString& path);
  void loadWeb(const QUrl& url);
  void onWebFinished();
  void install(const QByteArray& file);
  // Plays what `open` gives (null: nothing), with this control's settings
  // and the requests made while it came.
  void install(const std::function<std::unique_ptr<swf::Player>()>& open);
  void cancelWebLoad();
  // Drops the current movie (and one on its way) and takes `address`.
  void replaceMovie(const QString& address);
  void drawFocusMark(QPainter& painter);
  // Runs engine work; false (and the player emptied) when memory ran out.
  bool survivesMemoryShortage(const std::function<void()>& work);
  void syncFrameTimer();
  void onFrameTimer();
  void setReadyState(int state);
  void showFrameChange(int before);
  // Hands the movie an input (`act` on the player) and shows what it did;
  // false when nothing changed.
  bool takeInput(const std::function<bool(swf::Player&)>& act);
  // Pointer events at a point of the control.
  bool takePointer(QPointF at, bool (swf::Player::*act)(QPointF));
  // The pointing hand over a movie's button, the text beam over its text
  // fields, else the control's own.
  void showMoviePointer();
  // The same after the frame changed, with the pointer where it was.
  void followMoviePointer();
  bool loadingFromWeb() const { return reply_ != nullptr; }

  QString address_;
  std::unique_ptr<swf::Player> player_;
  Qt::CursorShape moviePointer_ = Qt::ArrowCursor;  // what the movie last asked for
  bool showsFocusMark_ = true;
  bool loop_ = true;
  QImage frame_;  // the last frame drawn, at device pixels
  bool frameStale_ = true;
  swf::Quality quality_ = swf::Quality::High;
  playback::StageView view_;
  int readyState_ = kComplete;

  bool playingReported_ = false;
  QTimer frameTimer_;
  QTimer prepareTimer_;  // prepares seeking while the program is idle
  QElapsedTimer sinceLastTick_;

  std::unique_ptr<library::WebAccess> web_;  // made on the first web movie
  std::unique_ptr<library::WebReply> reply_;
  // Requests made while a web movie is still loading, applied when it arrives.
  std::optional<int> pendingFrame_;
  std::optional<bool> pendingPlaying_;
};
