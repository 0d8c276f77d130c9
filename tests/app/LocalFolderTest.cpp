/*
 * Tests the main window's local-folder page. It covers choosing the folder and keeping it in
 * setting.ini, reading the folder again on refresh and on a tab switch, saving the tab choice and
 * hiding the other page, and playing any entry clicked. It also covers handing the folder to the
 * file manager and the picture icons. The test fills DialogAnswers' answers and reads its
 * questions and desktopOpens. The helpers read and write setting.ini directly through cIniFile, so
 * a test can set what start-up reads and check what was saved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "DialogAnswers.h"
#include "Fixtures.h"
#include "WaitFor.h"
#include "library/MoviePictures.h"
#include "TempAppFolder.h"
#include "app/TabStrip.h"
#include "app/frmMain.h"
#include "library/FileListBox.h"
#include "playback/FlashPlayer.h"
#include "settings/cIniFile.h"

namespace {

class LocalFolderTest : public ::testing::Test {
 protected:
  TempAppFolder app;
  DialogAnswers dialogs;
  QTemporaryDir movies;

  // Opens setting.ini afresh on each call, so it sees what is on disk at that moment.
  QString saved(const char* section, const char* key) const {
    cIniFile ini;
    ini.setINIFile(app.file(QStringLiteral("setting.ini")));
    return ini.GetValue(QLatin1String(section), QLatin1String(key));
  }
  // The folder start-up shows, as the settings file keeps it.
  void saveFolder(const QString& folder) const {
    cIniFile ini;
    ini.setINIFile(app.file(QStringLiteral("setting.ini")));
    ini.WriteFile(QStringLiteral("local"), QStringLiteral("localfolder"), folder);
  }
  QString makeFolder(const QString& name) const {
    const QString path = movies.filePath(name);
    QDir().mkpath(path);
    return path;
  }
  static void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  static void clickEntry(FileListBox* list, const QString& name) {
    ASSERT_GT(list->ListCount(), 0);  // read the folder, as showing the list does
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Clicks the middle of the entry, in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
  }
};

}  // namespace

TEST_F(LocalFolderTest, ChoosingAFolderKeepsWhatTheListShows) {
  // A long name (over 99 bytes in the settings file) with blanks and Chinese.
  const QString chosen = makeFolder(QStringLiteral("动画 影片 ") + QString(50, QChar(0x7247)));
  const QString other = makeFolder(QStringLiteral("other"));
  frmMain w(QString{});
  w.show();

  dialogs.answers = {chosen};
  // The answer reaches three places: the text box, the list's folder and the saved setting.
  w.menus.item(QStringLiteral("mnulocalfolder"))->trigger();
  EXPECT_EQ(w.Textfo->text(), chosen);
  EXPECT_EQ(w.File1->Path(), chosen);
  EXPECT_EQ(saved("local", "localfolder"), chosen);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].kind, ui::FileQuestion::Kind::Folder);
  EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("请选择本地flash存储路径："));

  // Cancelled, or a folder that cannot be listed: the list keeps its folder,
  // and that is what is saved.
  for (const QString& answer : {QString(), movies.filePath(QStringLiteral("gone"))}) {
    dialogs.answers = {answer};
    w.Command2->click();  // "设置"
    // The text box shows the answer, even an empty one. The list and the saved value keep the last
    // folder that could be listed.
    EXPECT_EQ(w.Textfo->text(), answer);
    EXPECT_EQ(w.File1->Path(), chosen);
    EXPECT_EQ(saved("local", "localfolder"), chosen);
  }
  dialogs.answers = {other};
  w.Command2->click();
  EXPECT_EQ(saved("local", "localfolder"), other);

  // The next start shows the saved folder, long names too.
  dialogs.answers = {chosen};
  w.Command2->click();
  frmMain again(QString{});
  // A new window reads the saved folder at start-up.
  EXPECT_EQ(again.File1->Path(), chosen);
}

TEST_F(LocalFolderTest, RefreshAndTheLocalTabReadTheFolderAgain) {
  const QString folder = makeFolder(QStringLiteral("m"));
  touch(folder + QStringLiteral("/a.swf"));
  saveFolder(folder);
  frmMain w(QString{});
  w.show();
  EXPECT_EQ(w.File1->ListCount(), 1);
  touch(folder + QStringLiteral("/b.swf"));
  // The list does not notice new files by itself.
  EXPECT_EQ(w.File1->ListCount(), 1);  // as last read
  w.Command3->click();                  // "刷新"
  EXPECT_EQ(w.File1->ListCount(), 2);
  touch(folder + QStringLiteral("/c.swf"));
  w.TabStrip1->setCurrentIndex(1);
  // Leaving the local tab and coming back reads the folder again.
  w.TabStrip1->setCurrentIndex(0);
  EXPECT_EQ(w.File1->ListCount(), 3);
}

TEST_F(LocalFolderTest, TabsRecordTheChoiceAndHideThePageNotShown) {
  frmMain w(QString{});
  w.show();
  // At start the local page shows and the search page is hidden.
  EXPECT_FALSE(w.Framelocal->isHidden());
  EXPECT_TRUE(w.Framepal->isHidden());
  QTabBar* tabs = w.TabStrip1->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  struct Step {
    int tab;
    const char* seltab;
  } steps[] = {{1, "search"}, {1, "search"}, {0, "local"}, {0, "local"}};
  for (const Step& step : steps) {
    app.write(QStringLiteral("setting.ini"), "");  // each click writes it again
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(step.tab).center());
    EXPECT_EQ(saved("setting", "seltab"), QLatin1String(step.seltab));
    const bool search = step.tab == 1;
    EXPECT_EQ(w.Framepal->isHidden(), !search);
    EXPECT_EQ(w.Framelocal->isHidden(), search);
  }
}

TEST_F(LocalFolderTest, AClickOnAnEntryPlaysItWhateverItIs) {
  const QString folder = makeFolder(QStringLiteral("片 子"));
  touch(folder + QStringLiteral("/notes.txt"));
  touch(folder + QStringLiteral("/动画.swf"));
  saveFolder(folder);
  frmMain w(QString{});
  w.show();
  clickEntry(w.File1, QStringLiteral("notes.txt"));
  // Even a text file is handed to the player; the extension is not checked.
  EXPECT_EQ(w.sf1->Movie(), folder + QStringLiteral("/notes.txt"));
  clickEntry(w.File1, QStringLiteral("动画.swf"));
  EXPECT_EQ(w.sf1->Movie(), folder + QStringLiteral("/动画.swf"));

  // A double-click loads the movie once; Enter on an entry plays it.
  QSignalSpy loads(w.sf1, &FlashPlayer::OnReadyStateChange);
  const QList<QListWidgetItem*> notes = w.File1->findItems(QStringLiteral("notes.txt"), Qt::MatchExactly);
  // As the window system sends it: press, release, the second press as a
  // double-click, release.
  const QPoint at = w.File1->visualItemRect(notes.first()).center();
  QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, at);
  QTest::mousePress(w.File1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(w.File1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(w.File1->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(w.sf1->Movie(), folder + QStringLiteral("/notes.txt"));
  EXPECT_EQ(loads.count(), 1);
  // The pause means the key press that follows is not taken as part of the double-click.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  w.File1->setCurrentRow(w.File1->row(w.File1->findItems(QStringLiteral("动画.swf"), Qt::MatchExactly).first()));
  w.File1->setFocus();
  QTest::keyClick(w.File1, Qt::Key_Return);
  EXPECT_EQ(w.sf1->Movie(), folder + QStringLiteral("/动画.swf"));
}

TEST_F(LocalFolderTest, TheFileManagerGetsTheFolderAsItIs) {
  // Blanks, quotes and shell characters reach no shell: one address.
  const QString folder = makeFolder(QStringLiteral("my \"movies\"; $(touch x) & 影片"));
  saveFolder(folder);
  frmMain w(QString{});
  w.menus.item(QStringLiteral("mnuOpenlocalfolder"))->trigger();
  w.Command4->click();  // "打开"
  // Both the menu item and the button open the folder, and each gets the path unchanged as one
  // local URL.
  ASSERT_EQ(dialogs.desktopOpens.size(), 2);
  for (const QUrl& url : dialogs.desktopOpens) EXPECT_EQ(url.toLocalFile(), folder);
}

TEST_F(LocalFolderTest, MoviesInTheListShowAPictureOfTheirFirstFrame) {
  const QString folder = makeFolder(QStringLiteral("pictures"));
  QFile movie(folder + QStringLiteral("/blue.swf"));
  ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
  movie.write(swfwriter::toQByteArray(swfwriter::framesMovie(2)));
  movie.close();
  touch(folder + QStringLiteral("/notes.txt"));
  saveFolder(folder);
  frmMain w(QString{});
  w.show();
  auto* pictures = w.File1->findChild<library::MoviePictures*>();
  ASSERT_NE(pictures, nullptr);
  // Pictures are made in the background, so the test waits until both entries are listed and none
  // is pending, for up to 20 s.
  ASSERT_TRUE(waitFor([&] { return w.File1->count() == 2 && pictures->pending() == 0; }, 20000));
  const QImage picture = w.File1->item(0)->icon().pixmap(library::MoviePictures::kSize).toImage();
  EXPECT_EQ(w.File1->item(0)->text(), QStringLiteral("blue.swf"));
  EXPECT_EQ(picture.pixelColor(20, 15), QColor(0x33, 0x66, 0x99));  // the stage's colour
  // A file that is not a movie still gets an icon, just not a picture.
  EXPECT_FALSE(w.File1->item(1)->icon().isNull());  // the plain icon
}
