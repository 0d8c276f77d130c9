/*
 * Tests the open dialog and the open, close and save commands of the main window, along with
 * toolbar dispatch. DialogAnswers stands in for message boxes and file dialogs: it records each
 * message and file question and hands out prepared answers. whileOpen drives the modal open dialog
 * by queuing a zero-delay callback that runs inside the dialog's own event loop, entered by
 * mnuFileOpen_Click. Movies are written into the temporary application folder, and remote ones
 * come from HttpTestServer, some slowed down to exercise save progress.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "DialogAnswers.h"
#include "Fixtures.h"
#include "HttpTestServer.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/frmMain.h"
#include "playback/FlashPlayer.h"
#include "playback/Formopen.h"
#include "ui/Twips.h"

namespace {

// Descriptions and patterns alternate, separated by "|"; every open and save question must carry
// exactly this filter.
const QString kFilter = QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*");

class OpenSaveTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  TempAppFolder app;
  // As used here, messages holds title and text pairs, answers are consumed in order by file
  // questions, and questions records each file question asked.
  DialogAnswers dialogs;

  // Writes a movie of the given frame count under the application folder and returns its full
  // path.
  QString movieFile(const QString& name, int frames = 10) {
    app.write(name, swfwriter::toQByteArray(swfwriter::framesMovie(frames)));
    return app.file(name);
  }

  // Runs "打开(&O)..." and, while the modal dialog is up, `act` on it;
  // `act` must end the dialog. Returns whether the dialog was shown.
  bool whileOpen(frmMain& w, const std::function<void(playback::Formopen&)>& act) {
    bool shown = false;
    // A zero-delay timer runs only once an event loop turns, here the modal loop mnuFileOpen_Click
    // enters, so act sees the dialog while it is up. The by-reference captures stay valid because
    // whileOpen returns only after that call does.
    QTimer::singleShot(0, &w, [&] {
      playback::Formopen* dialog = w.Formopen;
      shown = dialog && dialog->isVisible() && dialog->isModal();
      if (dialog) act(*dialog);
      // Hiding a dialog that act left open ends the modal loop, so a failing test reports instead
      // of hanging.
      if (w.Formopen && w.Formopen->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        w.Formopen->hide();
      }
    });
    w.mnuFileOpen_Click();
    return shown;
  }
};

QRect twips(int left, int top, int width, int height) { return ui::TwipsToPixels(QRect(left, top, width, height)); }

// The next control the Tab key moves to.
QWidget* nextTabStop(QWidget* w) {
  // Only the focus policy is checked, not visibility; one pass round the chain, nullptr if nothing
  // else takes Tab focus.
  for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
    if (next->focusPolicy() & Qt::TabFocus) return next;
  }
  return nullptr;
}

}  // namespace

TEST_F(OpenSaveTest, TheOpenDialogIsDesignedAsSpecified) {
  frmMain w(QString{});
  w.show();
  EXPECT_TRUE(whileOpen(w, [&](playback::Formopen& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("打开"));
    EXPECT_EQ(d.parentWidget(), &w);
    EXPECT_EQ(d.size(), QSize(372, 139));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("请输入本机或远程地址，单击“浏览”来打开本地文件。"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("地址："));
    EXPECT_EQ(d.Command1->text(), QStringLiteral("确定"));
    EXPECT_EQ(d.Command2->text(), QStringLiteral("取消"));
    EXPECT_EQ(d.Command3->text(), QStringLiteral("浏览(&B)..."));
    EXPECT_EQ(d.Label2->geometry(), twips(240, 180, 5055, 435));
    EXPECT_EQ(d.Label1->geometry(), twips(240, 840, 615, 375));
    EXPECT_EQ(d.Texturl->geometry(), twips(1020, 840, 4335, 315));
    EXPECT_EQ(d.Command1->geometry(), twips(1920, 1380, 1035, 375));
    EXPECT_EQ(d.Command2->geometry(), twips(3060, 1380, 1035, 375));
    EXPECT_EQ(d.Command3->geometry(), twips(4200, 1380, 1215, 375));
    EXPECT_TRUE(d.Command1->isDefault());
    // Tab order: the address, then the three buttons.
    EXPECT_EQ(nextTabStop(d.Texturl), d.Command1);
    EXPECT_EQ(nextTabStop(d.Command1), d.Command2);
    EXPECT_EQ(nextTabStop(d.Command2), d.Command3);
    EXPECT_EQ(nextTabStop(d.Command3), d.Texturl);
    // Centred on the main window.
    EXPECT_LE((d.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 4);
    // Cancel ends the modal loop so whileOpen can return.
    d.Command2->click();
  }));
}

TEST_F(OpenSaveTest, OkOpensTheAddressUnchangedAndRefusesAnEmptyOne) {
  frmMain w(QString{});
  w.show();
  whileOpen(w, [&](playback::Formopen& d) {
    // An empty address is refused with a message box and the dialog stays open.
    d.Command1->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].first, QStringLiteral("Tevoraflash播放器"));
    EXPECT_EQ(dialogs.messages[0].second, QStringLiteral("请输入文件名！"));
    EXPECT_TRUE(d.isVisible());
    d.Texturl->setText(QStringLiteral("   "));
    // Whitespace is not trimmed: three spaces count as an address and are opened verbatim, with no
    // second message.
    QTest::keyClick(d.Texturl, Qt::Key_Return);  // Enter presses the default button
  });
  EXPECT_EQ(w.sf1->Movie(), QStringLiteral("   "));
  EXPECT_EQ(dialogs.messages.size(), 1);

  const QString movie = movieFile(QStringLiteral("片 一.swf"));
  whileOpen(w, [&](playback::Formopen& d) {
    EXPECT_EQ(d.Texturl->text(), QStringLiteral("   "));  // kept from the last time
    d.Texturl->setText(movie);
    d.Command1->click();
  });
  EXPECT_EQ(w.sf1->Movie(), movie);
  EXPECT_EQ(w.sf1->TotalFrames(), 10);
  EXPECT_TRUE(w.sf1->IsPlaying());
}

TEST_F(OpenSaveTest, CancelAndEscKeepTheAddressTheCloseBoxForgetsIt) {
  // A starting movie, to show that none of the closings below open anything.
  frmMain w(QStringLiteral("first.swf"));
  w.show();
  whileOpen(w, [&](playback::Formopen& d) {
    d.Texturl->setText(QStringLiteral("typed.swf"));
    d.Command2->click();
  });
  whileOpen(w, [&](playback::Formopen& d) {
    EXPECT_EQ(d.Texturl->text(), QStringLiteral("typed.swf"));
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  // The QPointer becomes null once the dialog is deleted, telling hiding from destruction.
  QPointer<playback::Formopen> first = w.Formopen;
  whileOpen(w, [&](playback::Formopen& d) {
    EXPECT_EQ(&d, first.data());  // the same dialog, only hidden
    EXPECT_EQ(d.Texturl->text(), QStringLiteral("typed.swf"));
    // Unlike Cancel and Esc, the close box destroys the dialog, so the next opening builds a new
    // one with an empty address.
    d.close();  // the title bar's close box
  });
  EXPECT_EQ(w.sf1->Movie(), QStringLiteral("first.swf"));  // nothing was opened
  EXPECT_TRUE(waitFor([&] { return first.isNull(); }));
  whileOpen(w, [&](playback::Formopen& d) {
    EXPECT_EQ(d.Texturl->text(), QString());
    d.Command2->click();
  });
}

TEST_F(OpenSaveTest, BrowseFillsTheAddressAndRemembersItsChoice) {
  frmMain w(QString{});
  w.show();
  // Three answers for three browses: the empty one is a cancel, the next two are choices.
  dialogs.answers = {QString(), QStringLiteral("/films/甲.swf"), QStringLiteral("/films/乙.swf")};
  whileOpen(w, [&](playback::Formopen& d) {
    d.Texturl->setText(QStringLiteral("typed.swf"));
    d.Command3->click();  // cancelled
    EXPECT_EQ(d.Texturl->text(), QStringLiteral("typed.swf"));
    // A chosen file replaces the typed address.
    d.Command3->click();
    EXPECT_EQ(d.Texturl->text(), QStringLiteral("/films/甲.swf"));
    EXPECT_TRUE(d.isVisible());  // it opens only on "确定"
    d.Command3->click();
    d.Command2->click();
  });
  EXPECT_EQ(w.sf1->Movie(), QString());
  ASSERT_EQ(dialogs.questions.size(), 3u);
  for (const ui::FileQuestion& q : dialogs.questions) {
    EXPECT_EQ(q.kind, ui::FileQuestion::Kind::Open);
    EXPECT_EQ(q.title, QStringLiteral("打开"));
    EXPECT_EQ(q.filter, kFilter);
    EXPECT_FALSE(q.mustExist);  // a typed name is taken as it is
  }
  EXPECT_EQ(dialogs.questions[1].start, QString());  // the cancelled one chose nothing
  // Each browse starts from the last file chosen; after the cancelled first one, the second
  // started empty.
  EXPECT_EQ(dialogs.questions[2].start, QStringLiteral("/films/甲.swf"));
}

TEST_F(OpenSaveTest, CloseLoadsNullSwf) {
  app.write(QStringLiteral("null.swf"), swfwriter::toQByteArray(swfwriter::framesMovie(1)));
  frmMain w(movieFile(QStringLiteral("m.swf")));
  w.menus.item("mnuFileClose")->trigger();
  EXPECT_EQ(w.sf1->Movie(), QStringLiteral("null.swf"));
  // null.swf is looked up in the application folder, and it has one frame.
  EXPECT_EQ(w.sf1->TotalFrames(), 1);  // found in the application folder
}

TEST_F(OpenSaveTest, SaveCopiesWhatThePlayerPlays) {
  frmMain w(QString{});
  w.menus.item("mnuFileSave")->trigger();
  // With no movie ever loaded, save asks nothing.
  EXPECT_TRUE(dialogs.questions.empty());  // no movie ever set: no dialog

  const QString local = movieFile(QStringLiteral("本地.swf"));
  w.OpenMovie(local);
  const QString first = app.file(QStringLiteral("saved/一.swf")), second = app.file(QStringLiteral("saved/二"));
  QDir().mkpath(app.file(QStringLiteral("saved")));
  dialogs.answers = {first};
  w.menus.item("mnuFileSave")->trigger();
  // The saved file is a byte-for-byte copy of the local movie.
  EXPECT_EQ(app.read(QStringLiteral("saved/一.swf")), app.read(QStringLiteral("本地.swf")));

  const std::string webMovie = swfwriter::toQByteArray(swfwriter::framesMovie(7)).toStdString();
  server.route("/web.swf", {200, "application/x-shockwave-flash", webMovie});
  // A remote movie is downloaded from the test server when saved.
  w.OpenMovie(QString::fromStdString(server.url("/web.swf")));
  dialogs.answers = {second};  // no extension is added
  w.tbToolBar_ButtonClick(QStringLiteral("保存"));
  // The chosen name is used as typed, so "二" gets no ".swf".
  EXPECT_EQ(app.read(QStringLiteral("saved/二")).toStdString(), webMovie);

  // After "关闭" the movie is "null.swf", found where the player finds it.
  app.write(QStringLiteral("null.swf"), "FWS empty");
  w.mnuFileClose_Click();
  dialogs.answers = {QString()};  // cancelled: nothing is written
  w.mnuFileSave_Click();
  EXPECT_EQ(app.read(QStringLiteral("saved/二")).toStdString(), webMovie);
  dialogs.answers = {first};
  w.mnuFileSave_Click();
  EXPECT_EQ(app.read(QStringLiteral("saved/一.swf")), QByteArray("FWS empty"));

  // Four questions: the first save, with no movie, asked none.
  ASSERT_EQ(dialogs.questions.size(), 4u);
  for (const ui::FileQuestion& q : dialogs.questions) {
    EXPECT_EQ(q.kind, ui::FileQuestion::Kind::Save);
    EXPECT_EQ(q.title, QStringLiteral("保存"));
    EXPECT_EQ(q.filter, kFilter);
  }
  EXPECT_EQ(dialogs.questions[0].start, QString());
  EXPECT_EQ(dialogs.questions[1].start, first);   // the name chosen before
  // The cancelled third question did not replace the remembered name.
  EXPECT_EQ(dialogs.questions[3].start, second);  // a cancel keeps it
}

TEST_F(OpenSaveTest, ALongSaveShowsItsProgressAndCanBeCancelled) {
  // Cancelled as a person does it, through the window system: a click on
  // "取消", or Esc; with and without a size announced by the server.
  struct Case {
    const char* name;
    bool sendLength;
    bool byEsc;
  } cases[] = {{"click, size known", true, false}, {"Esc, size unknown", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 4 MiB in 64 KiB pieces gives 64 pieces; at 40 ms each that is about 2.56 s, longer than the
    // 2 s limit below.
    HttpTestServer::Response slow{200, "application/x-shockwave-flash", std::string(4 << 20, 'm')};
    slow.pieceBytes = 64 << 10;
    slow.pieceDelayMs = 40;  // about 2.5 s in all
    slow.sendLength = c.sendLength;
    server.route("/big.swf", slow);
    frmMain w(QString::fromStdString(server.url("/big.swf")));
    w.show();
    app.write(QStringLiteral("big.swf"), "old");
    dialogs.answers = {app.file(QStringLiteral("big.swf"))};

    bool sawProgress = false;
    QTimer poll;
    // The poll runs inside the progress dialog's modal loop during mnuFileSave_Click and acts once
    // only; sawProgress also blocks repeats.
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
      auto* progress = w.findChild<QProgressDialog*>(QStringLiteral("saveProgress"));
      if (!progress || !progress->isVisible() || !progress->windowHandle() || sawProgress) return;
      // Keys go to the active window: wait until the dialog is, as a person would see it first.
      if (c.byEsc && !progress->isActiveWindow()) return;
      sawProgress = progress->isModal() && progress->labelText() == QStringLiteral("正在保存影片…");
      if (c.byEsc) {
        QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
      } else {
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        // The click goes through the dialog's native window rather than calling click(), as the
        // test's opening comment requires.
        QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(progress, cancel->rect().center()));
      }
    });
    poll.start(50);
    QElapsedTimer clock;
    clock.start();
    w.mnuFileSave_Click();
    poll.stop();
    EXPECT_TRUE(sawProgress);
    // Finishing in under 2 s shows the cancel stopped the transfer early.
    EXPECT_LT(clock.elapsed(), 2000);  // ended by the cancel, not by the end of the transfer
    EXPECT_EQ(app.read(QStringLiteral("big.swf")), QByteArray("old"));
    // Besides the untouched target, no partial or hidden temporary file matching the name is left
    // in the folder.
    EXPECT_EQ(QDir(app.path()).entryList({QStringLiteral("*big.swf*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("big.swf")});
  }
}

TEST_F(OpenSaveTest, TheToolbarComparesItsKeysExactly) {
  frmMain w(movieFile(QStringLiteral("m.swf")));
  w.show();
  // A dialog opened by a wrong key is recorded and closed, not left to block.
  int strayDialogs = 0;
  // Any dialog a wrong key opens is hidden inside its own modal loop and counted.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, &w, [&] {
    if (w.Formopen && w.Formopen->isVisible()) {
      ++strayDialogs;
      w.Formopen->hide();
    }
  });
  EXPECT_TRUE(whileOpen(w, [&](playback::Formopen& d) { d.Command2->click(); }));  // created by the menu
  bool shown = false;
  // Cancels the dialog the toolbar key opens, from inside its modal loop.
  QTimer::singleShot(0, &w, [&] {
    shown = w.Formopen && w.Formopen->isVisible();
    if (w.Formopen) w.Formopen->Command2->click();
  });
  w.tbToolBar_ButtonClick(QStringLiteral("打开"));
  EXPECT_TRUE(shown);

  // With a movie loaded the save key asks exactly one question.
  w.tbToolBar_ButtonClick(QStringLiteral("保存"));
  EXPECT_EQ(dialogs.questions.size(), 1u);
  guard.start(20);
  // Near misses: a trailing space, a suffix, another language and an empty key; none may open or
  // save anything.
  for (const char* other : {"打开 ", "保存2", "open", ""}) w.tbToolBar_ButtonClick(QString::fromUtf8(other));
  guard.stop();
  EXPECT_EQ(strayDialogs, 0);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  // Formopen exists because the menu created it above; the toolbar's Cancel left it hidden.
  EXPECT_FALSE(w.Formopen->isVisible());
}
