#pragma once

#include <QObject>
#include <QTimer>

class FlashPlayer;
class QLineEdit;
class QScrollBar;
class ToolStrip;

// The main window's playback controls acting on its player: the six
// transport buttons, the frame scroll bar that shows and sets the position,
// the 10 ms frame timer that keeps the bar in step with the playing movie,
// and the address box filled when a movie has loaded.
class Transport : public QObject {
  Q_OBJECT

 public:
  // The back and forward buttons move this many frames.
  static constexpr int kStep = 30;

  Transport(FlashPlayer* sf1, ToolStrip* Toolbarctl, QScrollBar* HScrollctl, QLineEdit* Texturl,
            QObject* parent = nullptr);

  // A transport button by its key: "play", "stop", "ldd", "ld", "rd", "rdd".
  void Toolbarctl_ButtonClick(const QString& key);
  // The user dragged the scroll bar's thumb: go to that position and play.
  void HScrollctl_Scroll();
  // Moves the scroll bar to the playing frame; never seeks.
  void timCurrentFrame_Timer();
  void sf1_OnReadyStateChange(int newState);

  void mnuplay_Click();
  void mmstop_Click();
  void mmrewind_Click();

  // Ticks every 10 ms while the player plays. Its tick does nothing while
  // no movie plays, so it does not wake the program then.
  QTimer timCurrentFrame;

 private:
  void addButtons();

  FlashPlayer* sf1_;
  ToolStrip* toolbar_;
  QScrollBar* scroll_;
  QLineEdit* address_;
};
