/*
 * Tests Transport, which ties a FlashPlayer to a six-button tool strip, a horizontal scroll bar
 * and an address box. Buttons and menu handlers drive the player, and a user's drag of the thumb
 * seeks and plays. A 10 ms timer moves the bar to follow a playing movie, and a successful load
 * puts the movie's path in the address box. All widgets are children of one host widget.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include "ui/ToolStrip.h"

#include "Fixtures.h"
#include "WaitFor.h"
#include "playback/FlashPlayer.h"
#include "playback/FrameScroll.h"
#include "playback/Transport.h"

using namespace swfwriter;

namespace {

class TransportTest : public ::testing::Test {
 protected:
  QWidget host;
  // Owned by host as a Qt child and deleted along with it.
  FlashPlayer* player = new FlashPlayer(&host);
  ToolStrip* toolbar = new ToolStrip(&host);
  QScrollBar* scroll = new QScrollBar(Qt::Horizontal, &host);
  QLineEdit* address = new QLineEdit(&host);
  // Declared after the widgets, so they exist when it is constructed; it is destroyed before host
  // deletes them.
  Transport transport{player, toolbar, scroll, address};
  QTemporaryDir dir;

  // Names the file by frame count, so asking twice for the same count rewrites the same file.
  QString movie(int frames) {
    const QString path = dir.filePath(QStringLiteral("m%1.swf").arg(frames));
    writeFile(path.toStdString(), framesMovie(frames));
    return path;
  }
  // Triggers every tool strip action whose data key equals the given key exactly.
  void click(const char* key) {
    for (QAction* a : toolbar->actions()) {
      if (a->data().toString() == QLatin1String(key)) a->trigger();
    }
  }
  // A drag of the thumb to `position`, as the user makes it.
  void drag(int position) {
    // Pressing, moving and releasing the slider makes Qt emit sliderPressed, sliderMoved and
    // sliderReleased as a real drag would; setValue alone emits none of them.
    scroll->setSliderDown(true);
    scroll->setSliderPosition(position);
    scroll->setSliderDown(false);
  }
};

}  // namespace

TEST_F(TransportTest, SixButtonsInOrder) {
  QStringList keys;
  for (QAction* a : toolbar->actions()) keys.append(a->data().toString());
  // Buttons are keyed by their data: play, stop, then the two backward steps and the two forward
  // steps.
  EXPECT_EQ(keys, (QStringList{"play", "stop", "ldd", "ld", "rd", "rdd"}));
  EXPECT_EQ(scroll->minimum(), 0);
  // The bar's range is 0..32767, and both steps are 1, so an arrow or track click moves it by one
  // position.
  EXPECT_EQ(scroll->maximum(), 32767);
  EXPECT_EQ(scroll->singleStep(), 1);
  EXPECT_EQ(scroll->pageStep(), 1);
  EXPECT_EQ(transport.timCurrentFrame.interval(), 10);
}

// The frame timer runs only while a movie is loaded and playing. It starts on load, stops on Stop,
// restarts on Play, and stops when the movie is cleared.
TEST_F(TransportTest, FrameTimerTicksWhileAMovieRuns) {
  EXPECT_FALSE(transport.timCurrentFrame.isActive());  // nothing to follow: no wake-ups
  player->setMovie(movie(20));
  EXPECT_TRUE(transport.timCurrentFrame.isActive());
  player->Stop();
  EXPECT_FALSE(transport.timCurrentFrame.isActive());
  player->Play();
  EXPECT_TRUE(transport.timCurrentFrame.isActive());
  player->setMovie(QString());
  EXPECT_FALSE(transport.timCurrentFrame.isActive());
}

TEST_F(TransportTest, ButtonsDriveThePlayer) {
  player->setMovie(movie(100));
  player->GotoFrame(10);
  // From frame 10 a jump of 30 back lands on frame 0.
  click("ld");  // asks for frame -20, then plays
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_TRUE(player->IsPlaying());

  player->GotoFrame(10);
  // rd jumps 30 frames forward, from 10 to 40, and plays.
  click("rd");
  EXPECT_EQ(player->CurrentFrame(), 40);
  EXPECT_TRUE(player->IsPlaying());

  click("stop");
  EXPECT_FALSE(player->IsPlaying());
  click("play");
  EXPECT_TRUE(player->IsPlaying());

  const int barBefore = scroll->value();
  // rdd goes to the last frame, 99 of 100, and stops; the bar stays where it was because it
  // follows only a playing movie.
  click("rdd");
  EXPECT_EQ(player->CurrentFrame(), 99);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(scroll->value(), barBefore);

  // ldd goes to frame 0 and leaves the movie stopped.
  click("ldd");
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_FALSE(player->IsPlaying());

  // An upper-case key matches no button, so the stopped player stays stopped.
  transport.Toolbarctl_ButtonClick(QStringLiteral("PLAY"));  // keys compare exactly
  EXPECT_FALSE(player->IsPlaying());

  // The menu handlers: rewind goes to frame 0 and plays, stop halts, and play resumes.
  transport.mmrewind_Click();
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_TRUE(player->IsPlaying());
  transport.mmstop_Click();
  EXPECT_FALSE(player->IsPlaying());
  transport.mnuplay_Click();
  EXPECT_TRUE(player->IsPlaying());
}

// 16384 × 100 / 32767 gives frame 50, and the seek also starts playback.
TEST_F(TransportTest, DraggingTheThumbSeeksAndPlays) {
  player->setMovie(movie(100));
  player->Stop();
  drag(16384);
  EXPECT_EQ(player->CurrentFrame(), 50);
  EXPECT_TRUE(player->IsPlaying());
  player->Stop();
  drag(32767);  // one past the end: the last frame
  // 32767 maps to frame 100, one past the end, and the player settles on 99.
  EXPECT_EQ(player->CurrentFrame(), 99);
}

// GotoFrame leaves the movie halted. A programmatic setValue, an arrow step and a track page step
// all leave the player on frame 3 and stopped, because only a drag seeks.
TEST_F(TransportTest, MovingTheBarOtherwiseNeverSeeks) {
  player->setMovie(movie(100));
  player->GotoFrame(3);
  scroll->setValue(20000);                           // as the timer does
  scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // an arrow click
  scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);    // a click on the track
  EXPECT_EQ(player->CurrentFrame(), 3);
  EXPECT_FALSE(player->IsPlaying());
}

// Without a movie the drag neither plays nor moves. With a movie that failed to load there are no
// frames, and FrameForScrollPosition gives frame 0.
TEST_F(TransportTest, DragWithoutAMovieDoesNothing) {
  drag(5000);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->CurrentFrame(), 0);
  // A movie address that did not load: the seek asks for frame 0, harmlessly.
  player->setMovie(dir.filePath(QStringLiteral("missing.swf")));
  drag(5000);
  EXPECT_EQ(player->CurrentFrame(), 0);
}

// The timer handler moves the bar only while the movie plays. After Play, Stop, GotoFrame(1) and
// Play, frame 1 of 14 maps to 2340.5, rounded to the even 2340.
TEST_F(TransportTest, TheBarFollowsAPlayingMovieOnly) {
  player->setMovie(movie(14));
  player->GotoFrame(1);
  transport.timCurrentFrame_Timer();
  EXPECT_EQ(scroll->value(), 0);  // halted: the bar stays
  player->Play();
  player->Stop();
  player->GotoFrame(1);
  player->Play();
  transport.timCurrentFrame_Timer();
  EXPECT_EQ(scroll->value(), 2340);
  // And the 10 ms timer keeps doing it while the movie runs.
  EXPECT_TRUE(waitFor([&] {
    // Waits up to three seconds for playback to pass frame 3 with the bar matching that frame.
    const int frame = player->CurrentFrame();
    return frame > 3 && scroll->value() == playback::ScrollPositionForFrame(frame, 14);
  }, 3000));
}

// A load that fails leaves the box showing the last movie that did load.
TEST_F(TransportTest, AddressBoxShowsALoadedMovie) {
  const QString path = movie(5);
  player->setMovie(path);
  EXPECT_EQ(address->text(), path);
  player->setMovie(dir.filePath(QStringLiteral("missing.swf")));
  EXPECT_EQ(address->text(), path);
}
