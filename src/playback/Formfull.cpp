#include "playback/Formfull.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QWindow>

#include "playback/FlashPlayer.h"
#include "ui/Twips.h"

namespace playback {

Formfull::Formfull() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Formfull"));
  setWindowTitle(QStringLiteral("全屏播放"));

  Command1 = new QPushButton(QStringLiteral("Command1"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(ui::TwipsToPixels(QRect(360, 2640, 615, 495)));
  Command1->setAccessibleName(QStringLiteral("退出全屏"));
  // It lies behind the movie and is pressed by Esc: keyboard focus stays
  // on the movie, where Space plays and pauses.
  Command1->setFocusPolicy(Qt::NoFocus);
  sf1 = new FlashPlayer(this);
  sf1->setObjectName(QStringLiteral("sf1"));
  sf1->setShowsFocusMark(false);
  sf1->setMouseTracking(true);
  sf1->installEventFilter(this);
  setFocusProxy(sf1);

  connect(Command1, &QPushButton::clicked, this, &Formfull::Command1_Click);
  connect(sf1, &FlashPlayer::doubleClicked, Command1, &QPushButton::click);

  pointerRest_.setSingleShot(true);
  pointerRest_.setInterval(kPointerRestMs);
  connect(&pointerRest_, &QTimer::timeout, this, [this] { sf1->setCursor(Qt::BlankCursor); });
}

void Formfull::showOn(QScreen* screen) {
  if (screen) {
    if (!windowHandle()) create();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
  }
  showFullScreen();
  raise();
  activateWindow();
  sf1->setFocus();
  showPointer();
}

void Formfull::Command1_Click() {
  hide();
  // Hidden, it neither plays nor holds on to the movie.
  sf1->setMovie(QString());
  pointerRest_.stop();
  sf1->unsetCursor();
}

void Formfull::closeEvent(QCloseEvent* event) {
  // Closed by the desktop (or with the program): leaves full screen the same way.
  Command1_Click();
  QWidget::closeEvent(event);
}

void Formfull::keyPressEvent(QKeyEvent* event) {
  // Keys the movie does not take come here: Esc presses the cancel button.
  if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) && event->modifiers() == Qt::NoModifier) {
    Command1->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Formfull::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void Formfull::Form_Resize() { sf1->setGeometry(rect()); }

void Formfull::showPointer() {
  sf1->unsetCursor();
  pointerRest_.start();
}

bool Formfull::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sf1 && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
    showPointer();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace playback
