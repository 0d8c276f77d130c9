#pragma once

#include <QTimer>
#include <QWidget>

class FlashPlayer;
class QPushButton;
class QScreen;

namespace playback {

// The full-screen window: a borderless window covering one screen with a
// player of its own. Esc (its cancel button Command1), F11 or a double-click
// on the movie hide it. The mouse pointer hides when it rests.
class Formfull : public QWidget {
  Q_OBJECT

 public:
  // The pointer hides after resting this long.
  static constexpr int kPointerRestMs = 2000;

  Formfull();

  FlashPlayer* sf1 = nullptr;
  QPushButton* Command1 = nullptr;

  // Shows the window over the whole of `screen`.
  void showOn(QScreen* screen);
  // Leaves full screen: hides the window and stops its player.
  void Command1_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Resize();
  void showPointer();

  QTimer pointerRest_;
};

}  // namespace playback
