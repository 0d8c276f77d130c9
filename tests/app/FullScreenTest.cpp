/*
 * Tests the main window's viewing features: scale modes and zoom steps, and the full-screen window
 * that takes over the main player's movie and frame. It covers the keys and double-clicks that
 * enter and leave full screen, Space for play and pause, the pointer hiding, drag-and-drop
 * opening, reaching the menus from the keyboard, and the focus mark. The fixture gives each test a
 * local HTTP server and a temporary application folder, into which generated SWF movies are
 * written.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "Fixtures.h"
#include "HttpTestServer.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/WelcomeBrowser.h"
#include "app/frmMain.h"
#include "library/FileListBox.h"
#include "playback/FlashPlayer.h"
#include "playback/Formfull.h"
#include "ui/Twips.h"

namespace {

class FullScreenTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  TempAppFolder app;

  // 200 frames are enough that a movie is still playing while a test runs; one test waits to pass
  // frame 20 after starting at 17.
  QString movieFile(const QString& name = QStringLiteral("m.swf"), int frames = 200) {
    app.write(name, swfwriter::toQByteArray(swfwriter::framesMovie(frames)));
    return app.file(name);
  }
  // The ASSERT here ends only this helper, not the calling test.
  static void activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // Sends only a double-click event at (10, 10), straight to the widget, with no press or release
  // before it.
  static void doubleClick(QWidget* widget) {
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
};

}  // namespace

TEST_F(FullScreenTest, ViewCommandsScaleAndZoomStepByStep) {
  frmMain w(movieFile());
  // m11 of the stage-to-control transform is the horizontal scale.
  auto scale = [&] { return w.sf1->stageToControl().m11(); };
  const double fitted = scale();
  // min(469/550, 365/400) = min(0.8527, 0.9125) = 0.8527, and divided by 20 that is about 0.04264.
  EXPECT_NEAR(fitted, std::min(469.0 / 550, 365.0 / 400) / 20, 1e-6);  // "显示全部" is the start
  w.menus.item("mm1b")->trigger();
  EXPECT_EQ(w.sf1->ScaleMode(), 3);
  EXPECT_DOUBLE_EQ(scale(), 1.0 / 20);
  w.menus.item("mmshowall")->trigger();
  EXPECT_EQ(w.sf1->ScaleMode(), 0);
  EXPECT_DOUBLE_EQ(scale(), fitted);
  w.menus.item("mmzoomout")->trigger();
  w.menus.item("mmzoomout")->trigger();
  // The two zoom-outs together divide the scale by 4. The zoom-in then multiplies it by 2.5,
  // giving 0.625 of the fitted scale.
  EXPECT_NEAR(scale(), fitted / 4, 1e-9);  // twice "缩小": four times the area
  w.menus.item("munZoomin")->trigger();
  EXPECT_NEAR(scale(), fitted / 4 * 2.5, 1e-9);
  EXPECT_FALSE(w.menus.item("mmbgcolor")->isEnabled());
}

TEST_F(FullScreenTest, FullScreenTakesOverAtTheMainPlayersFrameAndLeavesItThere) {
  frmMain w(movieFile());
  activate(w);
  // Full screen must start from this frame and keep playing there.
  w.sf1->GotoFrame(17);
  w.sf1->Play();
  w.menus.item("mnufull")->trigger();

  playback::Formfull* full = w.Formfull;
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->isVisible());
  EXPECT_TRUE(full->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(full->parentWidget(), nullptr);  // no owner
  EXPECT_EQ(full->windowTitle(), QStringLiteral("全屏播放"));
  // It covers the whole screen that holds the main window.
  EXPECT_EQ(full->geometry(), w.screen()->geometry());
  EXPECT_EQ(full->sf1->geometry(), full->rect());
  EXPECT_EQ(full->Command1->text(), QStringLiteral("Command1"));
  // The button's place is given in twips and converted to pixels.
  EXPECT_EQ(full->Command1->geometry(), ui::TwipsToPixels(QRect(360, 2640, 615, 495)));
  EXPECT_EQ(full->sf1->Movie(), w.sf1->Movie());
  EXPECT_EQ(full->sf1->CurrentFrame(), 17);
  EXPECT_TRUE(full->sf1->IsPlaying());
  // The main player is paused once it hands the movie over.
  EXPECT_FALSE(w.sf1->IsPlaying());

  ASSERT_TRUE(waitFor([&] { return full->sf1->CurrentFrame() > 20; }));  // it plays on
  QTest::keyClick(full->sf1, Qt::Key_Escape);
  EXPECT_FALSE(full->isVisible());
  // Leaving does not move the main player to the full-screen frame or start it again; it stays
  // paused at 17.
  EXPECT_EQ(w.sf1->CurrentFrame(), 17);
  EXPECT_FALSE(w.sf1->IsPlaying());
  EXPECT_FALSE(full->sf1->IsPlaying());  // hidden, it plays nothing

  w.mnufull_Click();
  // The window is kept and shown again, not built anew.
  EXPECT_EQ(w.Formfull.data(), full);  // the same window again, over the whole screen
  EXPECT_TRUE(full->isVisible());
  EXPECT_EQ(full->geometry(), w.screen()->geometry());
  full->Command1->click();
  EXPECT_FALSE(full->isVisible());
}

TEST_F(FullScreenTest, FullScreenWithoutAMovie) {
  frmMain w(QString{});
  activate(w);
  w.mnufull_Click();
  ASSERT_TRUE(w.Formfull && w.Formfull->isVisible());
  EXPECT_EQ(w.Formfull->sf1->Movie(), QString());
  QTest::keyClick(w.Formfull->sf1, Qt::Key_Escape);
  EXPECT_FALSE(w.Formfull->isVisible());
  EXPECT_TRUE(w.isVisible());
}

// A movie from the web is handed to full screen as loaded. The server counts exactly one request,
// so it is not downloaded twice.
TEST_F(FullScreenTest, AWebMovieIsHandedOverNotFetchedAgain) {
  server.route("/web.swf", {200, "application/x-shockwave-flash", swfwriter::toQByteArray(swfwriter::framesMovie(30)).toStdString()});
  frmMain w(QString::fromStdString(server.url("/web.swf")));
  activate(w);
  // The hand-over is tested only once the whole movie has loaded.
  ASSERT_TRUE(waitFor([&] { return w.sf1->TotalFrames() == 30; }));
  w.mnufull_Click();
  EXPECT_EQ(w.Formfull->sf1->TotalFrames(), 30);
  EXPECT_EQ(w.Formfull->sf1->Movie(), w.sf1->Movie());
  EXPECT_EQ(server.count("/web.swf"), 1);
}

TEST_F(FullScreenTest, F11AndDoubleClicksEnterAndLeave) {
  frmMain w(movieFile());
  activate(w);
  QTest::keyClick(&w, Qt::Key_F11);
  ASSERT_TRUE(w.Formfull && w.Formfull->isVisible());
  // Full screen must be the active window for the key to reach its player.
  QApplication::setActiveWindow(w.Formfull);
  QTest::keyClick(w.Formfull->sf1, Qt::Key_F11);
  EXPECT_FALSE(w.Formfull->isVisible());

  activate(w);
  // A double-click on either player switches: the main one enters, the full-screen one leaves.
  doubleClick(w.sf1);
  EXPECT_TRUE(w.Formfull->isVisible());
  doubleClick(w.Formfull->sf1);
  EXPECT_FALSE(w.Formfull->isVisible());
}

TEST_F(FullScreenTest, SpacePlaysAndPausesThePlayerWithTheFocus) {
  frmMain w(movieFile());
  activate(w);
  w.sf1->setFocus();
  ASSERT_TRUE(w.sf1->IsPlaying());
  QTest::keyClick(w.sf1, Qt::Key_Space);
  EXPECT_FALSE(w.sf1->IsPlaying());
  QTest::keyClick(w.sf1, Qt::Key_Space);
  EXPECT_TRUE(w.sf1->IsPlaying());

  w.mnufull_Click();
  // Focus reaches the full-screen player only after its window is shown, so the test waits for it.
  EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == w.Formfull->sf1; }));
  QTest::keyClick(w.Formfull->sf1, Qt::Key_Space);
  EXPECT_FALSE(w.Formfull->sf1->IsPlaying());
  // The main player stays paused from the hand-over.
  EXPECT_FALSE(w.sf1->IsPlaying());
}

TEST_F(FullScreenTest, ThePointerHidesWhenItRestsInFullScreen) {
  frmMain w(movieFile());
  activate(w);
  w.mnufull_Click();
  FlashPlayer* movie = w.Formfull->sf1;
  EXPECT_NE(movie->cursor().shape(), Qt::BlankCursor);
  ASSERT_TRUE(waitFor([&] { return movie->cursor().shape() == Qt::BlankCursor; },
                      playback::Formfull::kPointerRestMs + 2000));
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), movie->mapToGlobal(QPointF(50, 50)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(movie, &move);
  EXPECT_EQ(movie->cursor().shape(), Qt::ArrowCursor);
  w.Formfull->Command1->click();
  // After leaving, the player's pointer stays visible.
  EXPECT_EQ(movie->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FullScreenTest, DroppedMoviesOpen) {
  frmMain w(QString{});
  w.show();
  // A name with a blank, Chinese characters and an upper-case ".SWF" extension still counts as a
  // movie.
  const QString movie = movieFile(QStringLiteral("拖 入.SWF"));
  struct Case {
    const char* name;
    std::function<void(QMimeData&)> fill;
    QString opens;  // "" when refused
  } cases[] = {
      {"a local movie", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(movie)}); }, movie},
      {"a web link", [](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("http://example.com/a.swf"))}); },
       QStringLiteral("http://example.com/a.swf")},
      {"a link as text", [](QMimeData& d) { d.setText(QStringLiteral(" http://example.com/b.swf\n")); },
       QStringLiteral("http://example.com/b.swf")},
      {"another kind of file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(app.file(QStringLiteral("wel.htm")))}); },
       QString()},
      {"plain text", [](QMimeData& d) { d.setText(QStringLiteral("hello")); }, QString()},
  };
  // Dropped anywhere on the window: the movie, the welcome page, the file list.
  for (QWidget* onto : {static_cast<QWidget*>(w.sf1), static_cast<QWidget*>(w.WebBrowser1),
                        static_cast<QWidget*>(w.File1)}) {
    // The point is in window coordinates. The events go to the QWindow, so Qt's own delivery finds
    // the widget under the point.
    const QPoint at = onto->mapTo(&w, onto->rect().center());
    for (const Case& c : cases) {
      SCOPED_TRACE(onto->objectName().toStdString() + ": " + c.name);
      // Every case starts from a known movie, so a refused drop shows it unchanged.
      w.OpenMovie(QStringLiteral("before.swf"));
      QMimeData data;
      c.fill(data);
      // Through the window, which finds the control under the pointer.
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w.windowHandle(), &enter);
      // The drag is accepted on entry only for data that opens a movie.
      EXPECT_EQ(enter.isAccepted(), !c.opens.isEmpty());
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w.windowHandle(), &drop);
      EXPECT_EQ(w.sf1->Movie(), c.opens.isEmpty() ? QStringLiteral("before.swf") : c.opens);
    }
  }
}

TEST_F(FullScreenTest, F10AndAltAloneReachTheMenus) {
  frmMain w(QString{});
  activate(w);
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_EQ(w.menuBar()->activeAction(), w.menuBar()->actions().first());
  // The first Escape closes the open menu, the second leaves the menu bar.
  QTest::keyClick(w.menuBar()->activeAction()->menu(), Qt::Key_Escape);
  QTest::keyClick(w.menuBar(), Qt::Key_Escape);
  activate(w);
  w.sf1->setFocus();
  ASSERT_EQ(w.menuBar()->activeAction(), nullptr);
  // Alt pressed and released alone, from the player, must also activate the menu bar.
  QTest::keyClick(w.sf1, Qt::Key_Alt);
  EXPECT_NE(w.menuBar()->activeAction(), nullptr);
}

TEST_F(FullScreenTest, TheMovieAreaAndTheFileListMarkTheFocus) {
  frmMain w(movieFile());
  activate(w);
  // The movie is stopped so that only the focus, not the playing frames, changes the pictures
  // compared.
  w.sf1->Stop();
  QTemporaryDir emptyFolder;
  ASSERT_TRUE(w.File1->setPath(emptyFolder.path()));  // an empty list shows it too
  ASSERT_EQ(w.File1->ListCount(), 0);
  for (QWidget* control : {static_cast<QWidget*>(w.sf1), static_cast<QWidget*>(w.File1)}) {
    w.Command3->setFocus();
    // The button takes focus first, so this picture shows the control without focus.
    const QImage without = control->grab().toImage();
    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_NE(control->grab().toImage(), without) << control->objectName().toStdString();
  }
}
