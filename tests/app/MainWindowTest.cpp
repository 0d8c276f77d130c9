/*
 * Tests the main window against its design table and its start-up and shutdown behaviour. Each
 * test builds a window, sometimes after first writing a settings file or movie into the temporary
 * application folder, then checks geometry, tab order, menus, player commands, settings-driven
 * content, welcome pages, window closing and the file association. The fixture owns an HTTP test
 * server and an application folder tied to that server's host, so the window's remote addresses
 * reach the test server. The search page's controls exist only after the page is first chosen, so
 * tests call showSearchPage before touching them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThreadPool>
#include "ui/ToolStrip.h"

#include "Fixtures.h"
#include "HttpTestServer.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/TabStrip.h"
#include "app/WelcomeBrowser.h"
#include "app/WindowDesign.h"
#include "app/frmMain.h"
#include "library/FileListBox.h"
#include "playback/FlashPlayer.h"
#include "playback/Formopen.h"
#include "settings/UserSettings.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  // Members are built in declaration order, so server already exists here and its host() can seed
  // the application folder; swapping the two declarations would read an unbuilt server.
  TempAppFolder app{QString::fromStdString(server.host())};

  // The window reads the settings at construction, so tests call this before building the frmMain
  // they check.
  void settingsFile(const QByteArray& text) { app.write(QStringLiteral("setting.ini"), text); }
  // The search page's controls are made when it first shows.
  static void showSearchPage(frmMain& w) { w.TabStrip1->setCurrentIndex(1); }
  // The keyword box's list, as the search page shows it.
  QStringList keywords(frmMain& w) {
    // Without this Combo1 may not exist yet; the count()-based loop then keeps every item, empty
    // ones included, in order.
    showSearchPage(w);
    QStringList items;
    for (int i = 0; i < w.Combo1->count(); ++i) items.append(w.Combo1->itemText(i));
    return items;
  }
};

// The name must be in the design table: the result of FindControlDesign is dereferenced unchecked.
// The rectangle is stored in twips and converted to pixels for comparison with geometry().
QRect designRect(const char* name) {
  const app::ControlDesign* c = app::FindControlDesign(name);
  return app::TwipsToPixels(QRect(c->left, c->top, c->width, c->height));
}

}  // namespace

TEST_F(MainWindowTest, ControlsStandWhereTheDesignPutsThem) {
  frmMain w(QString{});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tevoraflash播放器"));
  EXPECT_EQ(w.centralWidget()->size(), QSize(661, 489));
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());  // the user cannot resize it

  // The search page's controls are made when the page first shows, not at
  // start-up; then they too stand where the design puts them.
  EXPECT_EQ(w.ListView1, nullptr);
  // Framepal has no child widgets until the page is chosen, proving the page is built lazily.
  EXPECT_TRUE(w.Framepal->findChildren<QWidget*>().isEmpty());
  showSearchPage(w);
  // Every design entry is checked by object name, except the three start-up repositions, which the
  // next test covers.
  for (const app::ControlDesign& c : app::MainWindowDesign()) {
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("Framepal") || name == QLatin1String("Framelocal") || name == QLatin1String("File1")) {
      continue;  // moved by start-up
    }
    auto* control = w.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), designRect(c.name)) << c.name;
    // A design entry that names a container must sit in it; an empty container means "client", or
    // the window itself for the four never-shown controls. For example, Textfo has an empty
    // container and must be a direct child of frmMain.
    const QString container = control->parentWidget()->objectName();
    // Controls that are never shown lie beside the client area, out of the skin's way.
    const bool neverShown = QStringList{"Textssknid", "lvListView", "Textfo", "FileSKN"}.contains(name);
    const QLatin1String form(neverShown ? "frmMain" : "client");
    EXPECT_EQ(container, *c.container ? QLatin1String(c.container) : form) << c.name;
  }
  // The four never-shown controls must also be hidden, not merely placed outside the client area.
  for (QWidget* hidden : {static_cast<QWidget*>(w.Textssknid), static_cast<QWidget*>(w.lvListView),
                          static_cast<QWidget*>(w.Textfo), static_cast<QWidget*>(w.FileSKN)}) {
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
  EXPECT_EQ(w.Textfo->text(), QStringLiteral("Text2"));
  // FileSKN lists only files matching the skin pattern.
  EXPECT_EQ(w.FileSKN->Pattern(), QStringLiteral("*.SKN"));
}

TEST_F(MainWindowTest, StartUpPutsBothPanelsOnTheTabStripsClientArea) {
  frmMain w(QString{});
  w.show();
  // clientRect() is in the tab strip's own coordinates; shifting it by the strip's position gives
  // central-widget coordinates, which the panels' geometry uses.
  const QRect client = w.TabStrip1->clientRect().translated(w.TabStrip1->pos());
  EXPECT_EQ(w.Framepal->geometry(), client);
  EXPECT_EQ(w.Framelocal->geometry(), client);
  // The expected File1 rectangle is built in twips: 100 twips left of the client's left edge, 500
  // twips down, the full client width and the client height less 500. Converting pixels to twips
  // and back applies the same rounding the window applies.
  const int clientLeftTwips = app::PixelsToTwips(client.x());
  EXPECT_EQ(w.File1->geometry(),
            app::TwipsToPixels(QRect(clientLeftTwips - 100, 500, app::PixelsToTwips(client.width()),
                                     app::PixelsToTwips(client.height()) - 500)));
  // The local page is the one in front.
  EXPECT_EQ(w.TabStrip1->currentIndex(), 0);
  EXPECT_EQ(w.TabStrip1->selectedKey(), QStringLiteral("local"));
  EXPECT_EQ(w.TabStrip1->key(1), QStringLiteral("search"));
  // childAt at Command2's centre returns Command2 only if no other widget covers it there, so the
  // local panel is in front.
  const QPoint inside = w.Command2->mapTo(w.centralWidget(), w.Command2->rect().center());
  EXPECT_EQ(w.centralWidget()->childAt(inside), static_cast<QWidget*>(w.Command2));
  // The search page, once chosen, lies on the same place, in front of the tab strip.
  w.TabStrip1->setCurrentIndex(1);
  // Choosing the search page does not reparent or move Framepal.
  EXPECT_EQ(w.Framepal->parentWidget(), w.centralWidget());
  EXPECT_EQ(w.Framepal->geometry(), client);
  const QPoint onSearch = w.Command1->mapTo(w.centralWidget(), w.Command1->rect().center());
  EXPECT_EQ(w.centralWidget()->childAt(onSearch), static_cast<QWidget*>(w.Command1));
}

TEST_F(MainWindowTest, TabKeyVisitsTheControlsInDesignOrder) {
  frmMain w(QString{});
  w.show();
  // The control of the design table that a focused widget belongs to.
  auto designName = [&](QWidget* widget) {
    for (; widget && widget != &w; widget = widget->parentWidget()) {
      if (app::FindControlDesign(widget->objectName().toLatin1().constData())) return widget->objectName();
    }
    return QString();
  };
  w.TabStrip1->setFocus();
  // If setFocus left no focus widget, the walk starts from the strip's focus proxy instead.
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w.TabStrip1->focusProxy();
  // The design controls the Tab key visits, in turn, from the tab strip.
  auto tabWalk = [&] {
    QStringList visited;
    QWidget* at = first;
    // The guard caps the walk at 100 steps in case the focus chain never leads back to the start.
    for (int guard = 0; guard < 100; ++guard) {
      const QString name = designName(at);
      // One control can hold several tab stops in a row, so repeats of the last name are dropped.
      if (!name.isEmpty() && (visited.isEmpty() || visited.last() != name)) visited.append(name);
      // The next widget the Tab key would reach: visible, enabled, a tab stop.
      do {
        // A widget counts as a Tab stop only when it is visible within the window, enabled and
        // accepts Tab focus. Widgets with a focus proxy are skipped, because the proxy is itself a
        // stop further along the chain.
        at = at->nextInFocusChain();
      } while (at != first && !(at->isVisibleTo(&w) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) &&
                                 !at->focusProxy()));
      if (at == first) break;
    }
    return visited;
  };
  // The search page is hidden behind the local one: Tab does not reach it.
  EXPECT_EQ(tabWalk(), (QStringList{"TabStrip1", "File1", "Command2", "Command3", "Command4", "WebBrowser1",
                                    "HScrollctl", "Texturl", "sf1"}));
  // The open-location dialog, made before the search page is first shown,
  // belongs to the window too; its controls of the same names stay its own.
  w.Formopen = new playback::Formopen([](const QString&) {}, &w);
  w.TabStrip1->setCurrentIndex(1);  // and the other way round
  EXPECT_EQ(tabWalk(), (QStringList{"TabStrip1", "ListView1", "Command1", "Combo1", "WebBrowser1", "Command5",
                                    "HScrollctl", "Texturl", "sf1"}));
}

TEST_F(MainWindowTest, MenuTreeAndCommandToolbar) {
  frmMain w(QString{});
  QStringList top;
  for (QAction* a : w.menuBar()->actions()) top.append(a->text());
  EXPECT_EQ(top, (QStringList{"文件", "查看", "控制", "工具", "界面", "帮助"}));

  auto captions = [&](const char* menu) {
    QStringList items;
    // Separators are recorded as "-" so their positions are checked along with the captions.
    for (QAction* a : w.menus.menu(QLatin1String(menu))->actions()) items.append(a->isSeparator() ? "-" : a->text());
    return items;
  };
  EXPECT_EQ(captions("mnuFile"), (QStringList{"打开(&O)...", "保存(&S)", "关闭(&C)", "-", "退出(&X)"}));
  EXPECT_EQ(captions("munView"), (QStringList{"100%", "显示全部", "缩小", "放大"}));
  EXPECT_EQ(captions("mnuEdit"), (QStringList{"播放(&P)", "停止", "重放", "-", "全屏(&U)"}));
  EXPECT_EQ(captions("mnuTools"), (QStringList{"设置本地文件夹", "设置背景色", "打开本地文件夹"}));
  EXPECT_EQ(captions("mmskins"),
            (QStringList{"B-Studio", "chizh", "galaxy", "green", "Mac", "Media", "metallic", "Paper", "plasmoid",
                         "TopSecret", "Web-II", "winaqua", "Zhelezo", "打开界面"}));
  EXPECT_EQ(captions("mnuHelp"), (QStringList{"关于(&A) "}));

  EXPECT_EQ(w.menus.item("mnuFileOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(w.menus.item("mnuFileSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_EQ(w.menus.item("mnuplay")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_FALSE(w.menus.item("mmbgcolor")->isEnabled());
  // The two-argument form takes an index; index 13 must yield an item.
  EXPECT_NE(w.menus.item("mmskn", 13), nullptr);

  QStringList keys;
  // Each toolbar action carries its key in data(), the strings that tbToolBar_ButtonClick
  // compares.
  for (QAction* a : w.tbToolBar->actions()) keys.append(a->data().toString());
  EXPECT_EQ(keys, (QStringList{"打开", "保存"}));
}

TEST_F(MainWindowTest, ControlMenuAndCtrlPDriveThePlayer) {
  // A 50-frame movie, so that seeking to frame 20 and rewinding are observable.
  app.write(QStringLiteral("m.swf"), swfwriter::toQByteArray(swfwriter::framesMovie(50)));
  frmMain w(app.file(QStringLiteral("m.swf")));
  w.show();
  // Ctrl+P reaches the window's shortcut only while it is the active window, so the test waits for
  // that first.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Stopping first makes the Ctrl+P check prove that the shortcut starts playback.
  w.menus.item("mmstop")->trigger();
  EXPECT_FALSE(w.sf1->IsPlaying());
  QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(w.sf1->IsPlaying());
  w.sf1->GotoFrame(20);
  // Rewind returns to frame 0 and leaves the movie playing.
  w.menus.item("mmrewind")->trigger();
  EXPECT_EQ(w.sf1->CurrentFrame(), 0);
  EXPECT_TRUE(w.sf1->IsPlaying());
}

// songercount decides how many keywords are offered, and entries s1..sN fill them; a missing entry
// gives an empty string. A missing, zero, negative or non-numeric count offers none. A count of
// 1.5 offers two entries, a and b.
TEST_F(MainWindowTest, KeywordsFromTheSettingsFile) {
  const std::pair<QByteArray, QStringList> cases[] = {
      {"[songer]\nsongercount=3\ns1=\xD6\xDC\xBD\xDC\xC2\xD7\ns3=flash\n", {"周杰伦", "", "flash"}},
      {"[songer]\ns1=x\n", {}},
      {"[songer]\nsongercount=0\ns1=x\n", {}},
      {"[songer]\nsongercount=-2\ns1=x\n", {}},
      {"[songer]\nsongercount=two\ns1=x\n", {}},
      {"[songer]\nsongercount=1.5\ns1=a\ns2=b\n", {"a", "b"}},
  };
  // Each case gets a fresh settings file and window; SCOPED_TRACE tags any failure with the file
  // text.
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file.toStdString());
    settingsFile(file);
    frmMain w(QString{});
    EXPECT_EQ(keywords(w), expected);
    EXPECT_EQ(w.Combo1->currentText(), QString());  // offered, not typed in
  }
}

TEST_F(MainWindowTest, LocalFolderFromTheSettingsFile) {
  QTemporaryDir movies;
  settingsFile("[local]\nlocalfolder=" + movies.path().toLocal8Bit() + "\n");
  {
    frmMain w(QString{});
    EXPECT_EQ(w.File1->Path(), movies.path());
  }
  settingsFile("[local]\nlocalfolder=/no/such/folder\n");
  frmMain w(QString{});
  // A folder that does not exist falls back to the process's current directory.
  EXPECT_EQ(w.File1->Path(), QDir::currentPath());
  // The skin list always reads the skins folder inside the application folder.
  EXPECT_EQ(w.FileSKN->Path(), app.file(QStringLiteral("skins")));
}

TEST_F(MainWindowTest, BrokenSettingsFileStartsWithDefaults) {
  QByteArray junk(8192, '\0');
  // Deterministic bytes, NULs included, so every run parses the same junk.
  for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 256);
  // The section header lacks its closing bracket, yet the count after it is still used, as the
  // next checks show.
  settingsFile(junk + "\n[songer\nsongercount=32767\n");
  frmMain w(QString{});
  EXPECT_EQ(w.File1->Path(), QDir::currentPath());
  showSearchPage(w);
  EXPECT_EQ(w.Combo1->count(), 32767);  // as many empty entries as it says
  // A broken file loads no movie.
  EXPECT_EQ(w.sf1->Movie(), QString());
}

TEST_F(MainWindowTest, CommandLineIsTheMovie) {
  // A path containing spaces, to show the command line is not split on them.
  app.write(QStringLiteral("My Movies/clip one.swf"), swfwriter::toQByteArray(swfwriter::framesMovie(5)));
  const QString path = app.file(QStringLiteral("My Movies/clip one.swf"));
  {
    frmMain w(path);
    EXPECT_EQ(w.sf1->Movie(), path);
    EXPECT_EQ(w.sf1->TotalFrames(), 5);
    EXPECT_TRUE(w.sf1->IsPlaying());
    EXPECT_EQ(w.Texturl->text(), path);
  }
  // Quotes are not stripped: the quoted text becomes the movie name and loads no frames.
  frmMain quoted(QLatin1Char('"') + path + QLatin1Char('"'));
  EXPECT_EQ(quoted.sf1->Movie(), QLatin1Char('"') + path + QLatin1Char('"'));
  EXPECT_EQ(quoted.sf1->TotalFrames(), 0);
  frmMain none(QString{});
  EXPECT_EQ(none.sf1->Movie(), QString());
}

TEST_F(MainWindowTest, WelcomePagesLocalAtOnceRemoteOnceAfterFiveSeconds) {
  server.route("/flash/wel.htm", {200, "text/html", "<html><body>remote welcome</body></html>"});
  frmMain w(QString{});
  // The local welcome page is shown at once, from the application folder.
  EXPECT_EQ(w.WebBrowser1->LocationURL(), app.file(QStringLiteral("wel.htm")));
  EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("local welcome page")));
  EXPECT_EQ(w.Timer1.interval(), 5000);
  EXPECT_TRUE(w.Timer1.isActive());
  // The remote address is built from the fixture's host, so it points at the test server.
  EXPECT_EQ(w.RemoteWelcomeAddress(), QString::fromStdString(server.url("/flash/wel.htm")));

  // More than 4000 of the 5000 ms remain, so the timer was started during construction.
  EXPECT_GT(w.Timer1.remainingTime(), 4000);
  QCoreApplication::processEvents();
  // Pending events run, yet no request has reached the server before the timer fires.
  EXPECT_EQ(server.count("/flash/wel.htm"), 0);  // nothing asked before the timer
  // The five seconds, cut short: what the timer starts is what is checked.
  w.Timer1.start(0);
  ASSERT_TRUE(waitFor([&] { return w.WebBrowser1->toPlainText().contains(QStringLiteral("remote welcome")); }));
  // After firing, the timer is inactive, so the remote page is asked for once only.
  EXPECT_FALSE(w.Timer1.isActive());
  EXPECT_EQ(server.count("/flash/wel.htm"), 1);
}

// Placement is saved at 15 per pixel: a frame at x 40 stores MainLeft 600. A minimised window
// leaves the stored placement alone, but ViewMode is rewritten to 0 in both cases.
TEST_F(MainWindowTest, ShutdownStoresThePlaceUnlessMinimised) {
  const QString section = QStringLiteral("Settings");
  {
    frmMain w(QString{});
    w.show();
    w.move(40, 30);
    // move() is applied by the window system later, so the test waits before reading the frame.
    ASSERT_TRUE(waitFor([&] { return w.frameGeometry().topLeft() == QPoint(40, 30); }));
    const QRect frame = w.frameGeometry();
    w.close();
    EXPECT_EQ(settings::GetSetting(section, QStringLiteral("MainLeft")), QString::number(frame.x() * 15));
    EXPECT_EQ(settings::GetSetting(section, QStringLiteral("MainTop")), QString::number(frame.y() * 15));
    EXPECT_EQ(settings::GetSetting(section, QStringLiteral("MainWidth")), QString::number(frame.width() * 15));
    EXPECT_EQ(settings::GetSetting(section, QStringLiteral("MainHeight")), QString::number(frame.height() * 15));
    EXPECT_EQ(settings::GetSetting(section, QStringLiteral("ViewMode")), QStringLiteral("0"));
  }
  // Marker values, to show which keys a minimised shutdown leaves and which it rewrites.
  settings::SaveSetting(section, QStringLiteral("MainLeft"), QStringLiteral("1234"));
  settings::SaveSetting(section, QStringLiteral("ViewMode"), QStringLiteral("x"));
  frmMain w(QString{});
  w.showMinimized();
  ASSERT_TRUE(w.isMinimized());
  w.close();
  EXPECT_EQ(settings::GetSetting(section, QStringLiteral("MainLeft")), QStringLiteral("1234"));
  EXPECT_EQ(settings::GetSetting(section, QStringLiteral("ViewMode")), QStringLiteral("0"));
}

TEST_F(MainWindowTest, ExitClosesTheMainWindowThenTheFullScreenWindow) {
  frmMain w(QString{});
  w.show();
  // mnufull_Click creates and shows Formfull, which exit must also close.
  w.mnufull_Click();
  ASSERT_TRUE(w.Formfull && w.Formfull->isVisible());
  w.menus.item("mmexit")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.Formfull->isVisible());
}

TEST_F(MainWindowTest, ShutdownClosesTheOtherWindowsLastOpenedFirst) {
  frmMain w(QString{});
  w.show();
  QStringList closed;
  // Records its name when closed; calling the base closeEvent keeps the default acceptance.
  struct Recorder : QWidget {
    QStringList* log;
    Recorder(const char* name, QStringList* l) : log(l) { setObjectName(QLatin1String(name)); }
    void closeEvent(QCloseEvent* e) override {
      log->append(objectName());
      QWidget::closeEvent(e);
    }
  };
  Recorder open("Formopen", &closed), full("Formfull", &closed), about("frmAbout", &closed);
  // Tracked in the order open, full, about; shutdown closes them in reverse.
  w.trackWindow(&open);
  w.trackWindow(&full);
  w.trackWindow(&about);
  full.hide();  // hidden windows are closed too
  w.close();
  EXPECT_EQ(closed, (QStringList{"frmAbout", "Formfull", "Formopen"}));
}

// Once the window has first been painted, not before: its first showing
// does not wait for the MIME database.
TEST_F(MainWindowTest, StartUpRegistersTheFileAssociationOnceTheWindowIsPainted) {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/applications/tevora.desktop");
  // A file left by an earlier run would pass the absence check below falsely.
  QFile::remove(desktop);
  frmMain w(QString{});
  QCoreApplication::processEvents();
  // Waiting for the pool ensures that any background registration started by construction would
  // have finished before the check.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_FALSE(QFile::exists(desktop));

  w.show();
  EXPECT_TRUE(waitFor([&] { return QFile::exists(desktop); }));
  // The file can appear before its writer finishes, so the pool is drained before reading it.
  QThreadPool::globalInstance()->waitForDone();
  QFile entry(desktop);
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  // The entry must name the path of the named file in the application folder, in the file system's
  // encoding.
  EXPECT_TRUE(entry.readAll().contains(QFile::encodeName(app.file(QStringLiteral("tevora")))));
}
