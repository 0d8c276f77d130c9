/*
 * Connects a player to a tool strip of buttons, a horizontal scroll bar and an address box. A
 * button click arrives as its key and becomes player calls. Dragging the bar's thumb seeks and
 * plays. A 10 ms timer, started and stopped by the player's playingChanged signal, maps the
 * current frame back onto the bar. When the player reports kComplete, the address box shows the
 * movie.
 */
#include "playback/Transport.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>

#include "playback/FlashPlayer.h"
#include "playback/FrameScroll.h"
#include "ui/PaintedIcon.h"
#include "ui/ToolStrip.h"

namespace {

struct ButtonEntry {
  const char* key;
  ui::Glyph icon;
  const char* tip;
};

// Each key must match a string that Toolbarctl_ButtonClick compares; a key without a branch there
// does nothing when clicked.
constexpr ButtonEntry kButtons[] = {
    {"play", ui::Glyph::Play, "播放"},
    {"stop", ui::Glyph::Stop, "停止"},
    {"ldd", ui::Glyph::First, "第一帧"},
    {"ld", ui::Glyph::Back, "后退30帧"},
    {"rd", ui::Glyph::Forward, "前进30帧"},
    {"rdd", ui::Glyph::Last, "最后一帧"},
};

}  // namespace

Transport::Transport(FlashPlayer* sf1, ToolStrip* Toolbarctl, QScrollBar* HScrollctl,
                     QLineEdit* Texturl, QObject* parent)
    : QObject(parent), sf1_(sf1), toolbar_(Toolbarctl), scroll_(HScrollctl), address_(Texturl) {
  // The bar always spans 0 to kFrameScrollMax, whatever the movie's length; frames are converted
  // to and from that range in both directions.
  scroll_->setRange(0, playback::kFrameScrollMax);
  scroll_->setSingleStep(1);
  scroll_->setPageStep(1);
  // sliderMoved comes only from the user's drag, never from setValue.
  connect(scroll_, &QScrollBar::sliderMoved, this, &Transport::HScrollctl_Scroll);

  addButtons();
  connect(toolbar_, &ToolStrip::actionTriggered, this,
          [this](QAction* a) { Toolbarctl_ButtonClick(a->data().toString()); });

  connect(sf1_, &FlashPlayer::OnReadyStateChange, this, &Transport::sf1_OnReadyStateChange);

  timCurrentFrame.setObjectName(QStringLiteral("timCurrentFrame"));
  timCurrentFrame.setInterval(10);
  connect(&timCurrentFrame, &QTimer::timeout, this, &Transport::timCurrentFrame_Timer);
  connect(sf1_, &FlashPlayer::playingChanged, this, [this](bool playing) {
    if (!playing) {
      timCurrentFrame.stop();
    } else if (!timCurrentFrame.isActive()) {
      timCurrentFrame.start();
    }
  });
  // The lambda above reacts only to later changes, so a player that is already playing needs the
  // timer started here.
  if (sf1_->IsPlaying()) timCurrentFrame.start();
}

void Transport::addButtons() {
  for (const ButtonEntry& b : kButtons) {
    toolbar_->addButton(b.icon, QLatin1String(b.key), QString::fromUtf8(b.tip));
  }
}

void Transport::Toolbarctl_ButtonClick(const QString& key) {
  if (key == QLatin1String("play")) {
    sf1_->Play();
  } else if (key == QLatin1String("stop")) {
    sf1_->Stop();
  } else if (key == QLatin1String("ldd")) {
    sf1_->Rewind();
  } else if (key == QLatin1String("ld")) {
    // From frame 100 this asks for frame 70, then resumes playing, so stepping back while stopped
    // also starts playback.
    sf1_->GotoFrame(sf1_->CurrentFrame() - kStep);
    sf1_->Play();
  } else if (key == QLatin1String("rd")) {
    sf1_->GotoFrame(sf1_->CurrentFrame() + kStep);
    sf1_->Play();
  } else if (key == QLatin1String("rdd")) {
    // Unlike the step buttons, this does not call Play.
    sf1_->GotoFrame(sf1_->TotalFrames());
  }
}

void Transport::HScrollctl_Scroll() {
  // With no movie loaded there is no frame count to map the thumb onto.
  if (sf1_->Movie().isEmpty()) return;
  // The thumb's position while dragging (the value may lag behind it).
  const int position = scroll_->sliderPosition();
  // The frame comes from the thumb's share of the bar's maximum, scaled to the movie's frame
  // count.
  sf1_->GotoFrame(playback::FrameForScrollPosition(position, scroll_->maximum(), sf1_->TotalFrames()));
  sf1_->Play();
}

void Transport::timCurrentFrame_Timer() {
  if (!sf1_->IsPlaying() || sf1_->Movie().isEmpty()) return;
  // An empty result leaves the bar where it is.
  const auto position = playback::ScrollPositionForFrame(sf1_->CurrentFrame(), sf1_->TotalFrames(),
                                                         scroll_->maximum());
  // Not while the user holds the thumb: the drag owns the bar then.
  if (position && !scroll_->isSliderDown()) scroll_->setValue(*position);
}

void Transport::sf1_OnReadyStateChange(int newState) {
  // Earlier ready states leave the address box unchanged.
  if (newState == FlashPlayer::kComplete) address_->setText(sf1_->Movie());
}

void Transport::mnuplay_Click() { sf1_->Play(); }
void Transport::mmstop_Click() { sf1_->Stop(); }

// Rewinds and keeps playing, whereas the "ldd" button only rewinds.
void Transport::mmrewind_Click() {
  sf1_->Rewind();
  sf1_->Play();
}
