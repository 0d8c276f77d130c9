#pragma once

// The engine as its users see it: one object that owns a loaded movie and
// everything playing it needs (its definition, its stage, the frame clock,
// the renderer) and offers what the player control, the renderer tool,
// thumbnails, the fuzz targets and the benchmarks all do with a movie: load
// it, play it by elapsed time, seek, and draw it. Pointer, keyboard and
// sound enter and leave here too.
//
// No widgets: the player control drives it with its own timer and draws it
// on its own paint device.

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "swf/define/MovieDefinition.h"
#include "swf/draw/Renderer.h"
#include "swf/play/ButtonInput.h"
#include "swf/play/FrameClock.h"
#include "swf/play/Stage.h"
#include "swf/play/TextInput.h"
#include "swf/read/Movie.h"

namespace swf {

class Player {
 public:
  // Reads a whole movie file (FWS, CWS or ZWS) and opens it on frame 0,
  // running, with frame 0's actions done. Null, with a short reason in
  // `error`, for bytes that are not a playable movie or need more memory
  // than there is.
  static std::unique_ptr<Player> load(std::span<const uint8_t> file, std::string* error = nullptr);
  // The same for a movie already read (never null).
  explicit Player(std::shared_ptr<const Movie> movie);

  // The movie; shared, for another player of the same movie.
  const Movie& movie() const { return *movie_; }
  const std::shared_ptr<const Movie>& sharedMovie() const { return movie_; }
  // The stage's rectangle in twips.
  QRectF stageRect() const;
  Rgb background() const { return movie_->background(); }
  int frameCount() const { return stage_.frameCount(); }

  // The main timeline: one playhead, counted from 0.
  int currentFrame() const { return stage_.frame(); }
  bool isPlaying() const { return stage_.playing(); }
  void play() { stage_.play(); }
  void stop() { stage_.stop(); }
  // Shows the frame (clamped) and halts there, as playing from frame 0 up
  // to it shows it; the frame's actions do not run, the caller chose the
  // frame. Returns true when the picture may have changed.
  bool gotoFrame(int frame);
  // Whether the last seek ran out of work before it was done.
  bool lastSeekCut() const { return seekCut_; }
  // At the end, the main timeline starts again (the default) or halts.
  bool loops() const { return stage_.loops(); }
  void setLoop(bool loop) { stage_.setLoops(loop); }

  // Time. The interval between frames at the movie's rate, for a timer.
  std::chrono::nanoseconds frameInterval() const { return clock_.frameInterval(); }
  // Forgets time owed, as when playing starts again after a pause.
  void restartClock() { clock_.restart(); }
  // Plays the frames that `elapsed` more time makes due (a few at most
  // after a stall). Returns true when the picture may have changed.
  bool advance(std::chrono::nanoseconds elapsed);
  // Plays `frames` frames on, whatever the time.
  bool advanceFrames(int frames);
  // True while advancing could change the picture (button states waiting
  // for work included).
  bool animating() const { return stage_.animating() || buttons_.hasPending(); }
  // Prepares seeking in small slices of work while the program is idle;
  // see Stage::prepareSnapshots.
  bool prepareSeeking(int frames) { return stage_.prepareSnapshots(frames); }
  void abandonSeekPreparation() { stage_.abandonPreparation(); }

  // Drawing: the stage as it stands, with stage twips mapped to the
  // painter's device by `stageToDevice`. The background is the caller's.
  void draw(QPainter& painter, const QTransform& stageToDevice);
  Quality quality() const { return renderer_.quality(); }
  void setQuality(Quality quality) { renderer_.setQuality(quality); }

  // Input, at a point of the stage (twips). The movie's text fields (see
  // TextInput) and buttons (see ButtonInput) take these; each returns true
  // when the picture may have changed.
  enum class Cursor { Arrow, PointingHand, Text };
  bool pointerMoved(QPointF stagePoint);
  // The pointer left the movie's control.
  bool pointerLeft();
  bool pointerPressed(QPointF stagePoint);
  bool pointerReleased(QPointF stagePoint);
  bool keyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = {});
  // The text field with the keyboard: its selection (for copying), and
  // text put in as typed (pasted).
  bool hasTextFocus() const { return fields_.hasFocus(); }
  QString selectedText() const { return fields_.selectedText(); }
  bool insertText(const QString& text);
  // The pointer the stage asks for where it last was.
  Cursor cursor() const {
    return buttons_.overButton() ? Cursor::PointingHand : overField_ ? Cursor::Text : Cursor::Arrow;
  }

  // Sound: fills `interleavedStereo` (16-bit samples, left and right in
  // turn, at `sampleRate`) with what the movie plays. Silence for now.
  void mixAudio(std::span<int16_t> interleavedStereo, int sampleRate);

  // For tests, tools and benchmarks: the parts themselves.
  const MovieDefinition& definition() const { return *definition_; }
  const Stage& stage() const { return stage_; }
  const Renderer& renderer() const { return renderer_; }

 private:
  std::shared_ptr<const Movie> movie_;
  std::shared_ptr<const MovieDefinition> definition_;
  Stage stage_;
  Renderer renderer_;
  FrameClock clock_;
  ButtonInput buttons_{stage_};
  TextInput fields_{stage_};
  bool overField_ = false;
  bool seekCut_ = false;
};

}  // namespace swf
