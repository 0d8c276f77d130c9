/*
 * Checks how the main window and its about box take on skins. The fixture copies the shipped .skn
 * files into the temporary app folder's skins folder. Tests pick skins through the thirteen mmskn
 * menu items, through mmskn_Click, through the open-skin item, or by writing a skinid into
 * setting.ini. A skin counts as worn when the window's Highlight colour equals the file's
 * selection colour and WornSkin reports the same skin name. Tests also check the check marks, the
 * saved id and Textssknid. Item numbers follow the listing of the skins folder, so an extra file
 * moves them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DialogAnswers.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/TabStrip.h"
#include "ui/SkinnedStyle.h"
#include "app/frmMain.h"
#include "library/FileListBox.h"
#include "playback/FlashPlayer.h"
#include "ui/AppIcon.h"
#include "ui/Twips.h"
#include "ui/SkinFile.h"
#include "ui/ToolStrip.h"
#include "ui/frmAbout.h"

namespace {

// The shipped skins live in the source tree's data/skins folder, whose root the build passes in as
// TEVORA_SOURCE_DIR.
const QString kShipped = QStringLiteral(TEVORA_SOURCE_DIR "/data/skins");

class SkinMenuTest : public ::testing::Test {
 protected:
  TempAppFolder app;
  DialogAnswers dialogs;

  SkinMenuTest() {
    // Copies every regular file of the shipped folder, so the skin items a test sees are exactly
    // the shipped ones unless the test adds or removes files.
    for (const QString& name : QDir(kShipped).entryList(QDir::Files)) {
      QFile::copy(QDir(kShipped).filePath(name), app.file(QStringLiteral("skins/") + name));
    }
  }
  // Replaces the whole setting.ini with a file holding only the skinid key, so no other saved
  // setting carries over between cases.
  void saveSkinId(const QByteArray& value) { app.write(QStringLiteral("setting.ini"), "[setting]\nskinid=" + value + "\n"); }
  QString savedSkinId() const {
    const QByteArray ini = app.read(QStringLiteral("setting.ini"));
    // Finds the first "skinid=" and takes the rest of its line, trimmed; for "skinid=7\n" that is
    // "7". A file without the key, or no file, yields an empty string.
    const qsizetype at = ini.indexOf("skinid=");
    return at < 0 ? QString() : QString::fromLatin1(ini.mid(at + 7).split('\n').first()).trimmed();
  }
  // What a skin file of the app's skins folder says.
  ui::Skin skin(const QString& name) const {
    // value() is taken unchecked, so this helper is used only for skin files the test expects to
    // read.
    return ui::ReadSkinFile(app.file(QStringLiteral("skins/") + name + QStringLiteral(".skn"))).value();
  }
  // The window wears `name`: its palette, and the skin the style draws it in.
  bool wears(frmMain& w, const QString& name) const {
    const ui::Skin s = skin(name);
    const ui::Skin* worn = ui::WornSkin(&w);
    // WornSkin can be null, for a window wearing no skin; the pointer is checked before its name
    // is read.
    return w.palette().color(QPalette::Highlight) == s.selection && worn && worn->name == s.name;
  }
  // The skin items that carry the check mark.
  static QList<int> marked(frmMain& w) {
    QList<int> items;
    // Items are numbered 1 to 13, the count of shipped skins the menu holds.
    for (int i = 1; i <= 13; ++i) {
      if (w.menus.item(QStringLiteral("mmskn"), i)->isChecked()) items.append(i);
    }
    return items;
  }
};

}  // namespace

// Item 7 is chosen while the search page is still hidden, so the page must take on the skin when
// it first shows, not only when the skin is chosen.
TEST_F(SkinMenuTest, TheSearchPageWearsTheSkinOnceItShows) {
  frmMain w(QString{});
  w.show();
  w.menus.item(QStringLiteral("mmskn"), 7)->trigger();  // chosen while the page waits unseen
  w.TabStrip1->setCurrentIndex(1);
  ASSERT_FALSE(w.Framepal->isHidden());
  // The page's button in the skin's button fill, its label in panel text.
  auto fill = [](QPushButton* b) { return b->grab().toImage().pixelColor(3, b->height() / 2); };
  // Sums the red, green and blue differences; up to 24 in all is close enough for a drawn
  // gradient.
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24;
  };
  // The first pass checks the skin chosen before the page showed (item 7). The trigger at the end
  // of that pass puts on item 8, so the second pass checks a skin chosen while the page is
  // visible.
  for (const char* name : {"metallic", "Paper"}) {
    SCOPED_TRACE(name);
    const ui::Skin s = skin(QLatin1String(name));
    EXPECT_TRUE(near(fill(w.Command1), fill(w.Command2))) << fill(w.Command1).name().toStdString();
    const QColor top = s.button.top, bottom = s.button.bottom;
    // The middle of the button is expected to be the average of the gradient's ends, for example a
    // top red of 200 and a bottom red of 100 give 150, rounded down.
    const QColor middle((top.red() + bottom.red()) / 2, (top.green() + bottom.green()) / 2, (top.blue() + bottom.blue()) / 2);
    EXPECT_TRUE(near(fill(w.Command1), middle)) << fill(w.Command1).name().toStdString() << " for " << middle.name().toStdString();
    EXPECT_EQ(w.Label2->palette().color(QPalette::WindowText), s.panelText);
    w.menus.item(QStringLiteral("mmskn"), 8)->trigger();  // and a skin chosen after
  }
  EXPECT_TRUE(wears(w, QStringLiteral("Paper")));
}

TEST_F(SkinMenuTest, MenusOfTheMenuBarAndOfFieldsWearTheSkin) {
  frmMain w(QString{});
  w.show();
  w.menus.item(QStringLiteral("mmskn"), 8)->trigger();
  const QColor menuColour = skin(QStringLiteral("Paper")).menu;
  // createStandardContextMenu gives the caller ownership of the menu; unique_ptr deletes it at the
  // end of the test.
  std::unique_ptr<QMenu> fieldMenu(w.Texturl->createStandardContextMenu());
  for (QMenu* menu : {w.menuBar()->actions().first()->menu(), fieldMenu.get()}) {
    ASSERT_NE(menu, nullptr);
    // Polishing applies the style before grab, so the sampled top row shows the skin's menu colour
    // and not the default one.
    menu->ensurePolished();
    const QImage drawn = menu->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2), menuColour) << menu->title().toStdString();
  }
}

TEST_F(SkinMenuTest, ASkinItemDressesMarksAndIsSaved) {
  frmMain w(QString{});
  // Without setting.ini, start-up puts on green.
  EXPECT_TRUE(wears(w, QStringLiteral("green")));  // start-up's default
  w.menus.item(QStringLiteral("mmskn"), 7)->trigger();
  EXPECT_EQ(w.Skn.skinName(), QStringLiteral("metallic"));
  EXPECT_TRUE(wears(w, QStringLiteral("metallic")));
  EXPECT_FALSE(wears(w, QStringLiteral("green")));
  // The button rows draw their pictures in the skin's colour.
  const QImage play = w.Toolbarctl->actions().first()->icon().pixmap(16).toImage();
  QColor drawn;
  for (int y = 0; y < play.height() && !drawn.isValid(); ++y) {
    for (int x = 0; x < play.width(); ++x) {
      if (play.pixelColor(x, y).alpha() == 255) {
        drawn = play.pixelColor(x, y);
        break;
      }
    }
  }
  EXPECT_EQ(drawn, skin(QStringLiteral("metallic")).toolStripIcon);
  EXPECT_EQ(marked(w), QList<int>{7});
  EXPECT_EQ(savedSkinId(), QStringLiteral("7"));
  EXPECT_EQ(w.Textssknid->text(), QStringLiteral("7"));
  // Choosing the item already chosen must neither clear its mark nor add a second one.
  w.menus.item(QStringLiteral("mmskn"), 7)->trigger();  // the same item again keeps its one mark
  EXPECT_EQ(marked(w), QList<int>{7});
  EXPECT_EQ(savedSkinId(), QStringLiteral("7"));
}

TEST_F(SkinMenuTest, StartUpRestoresTheSavedSkinOrGreen) {
  // Each case gives a saved skinid, the skin expected after start-up, and the id saved afterwards.
  struct Case {
    QByteArray saved;  // "-" for no key at all
    QString skin;      // "" for none applied
    QString savedAfter;
  } cases[] = {
      {"3", QStringLiteral("galaxy"), QStringLiteral("3")},
      {"2.5", QStringLiteral("chizh"), QStringLiteral("2")},   // an exact half goes to the even one
      {"4.5", QStringLiteral("green"), QStringLiteral("4")},
      {"5.5", QStringLiteral("Media"), QStringLiteral("6")},
      {"inf", QStringLiteral("green"), QStringLiteral("4")},  // not a number
      {"0", QStringLiteral("green"), QStringLiteral("4")},
      {"-2", QStringLiteral("green"), QStringLiteral("4")},
      {"", QStringLiteral("green"), QStringLiteral("4")},
      {"galaxy", QStringLiteral("green"), QStringLiteral("4")},
      {"-", QStringLiteral("green"), QStringLiteral("4")},
      {"40000", QString(), QStringLiteral("40000")},  // too large an index: nothing applied, start-up goes on
      {"14", QString(), QStringLiteral("14")},        // past the end of the listing
  };
  // Every case builds its own window after rewriting or removing setting.ini, so each reads
  // start-up state afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved.toStdString());
    // "-" removes the settings file so that no skinid key exists at all.
    if (c.saved == "-") {
      QFile::remove(app.file(QStringLiteral("setting.ini")));
    } else {
      saveSkinId(c.saved);
    }
    frmMain w(QString{});
    EXPECT_EQ(w.Skn.skinName(), c.skin);
    if (!c.skin.isEmpty()) {
      EXPECT_TRUE(wears(w, c.skin));
    }
    // A window wears no skin exactly when the case expects none, as for 40000 and 14, which lie
    // past the thirteen items.
    EXPECT_EQ(ui::WornSkin(&w) == nullptr, c.skin.isEmpty());
    // When no skin is applied, Textssknid stays empty and no item is marked, yet the out-of-range
    // id is left in the file.
    EXPECT_EQ(w.Textssknid->text(), c.skin.isEmpty() ? QString() : c.savedAfter);
    EXPECT_EQ(marked(w), c.skin.isEmpty() ? QList<int>{} : QList<int>{c.savedAfter.toInt()});
    EXPECT_EQ(savedSkinId(), c.savedAfter);
  }
}

TEST_F(SkinMenuTest, AnExtraFileBeforeBStudioShiftsEveryItem) {
  // The copy is named so that it lists first among the skin files despite its upper-case
  // extension. Item 1 therefore becomes that copy and item 2 becomes B-Studio.
  QFile::copy(app.file(QStringLiteral("skins/Zhelezo.skn")), app.file(QStringLiteral("skins/Aaa.SKN")));
  frmMain w(QString{});
  w.mmskn_Click(1);
  EXPECT_EQ(w.Skn.skinName(), QStringLiteral("Zhelezo"));  // the extra file
  w.mmskn_Click(2);
  EXPECT_EQ(w.Skn.skinName(), QStringLiteral("B-Studio"));
}

TEST_F(SkinMenuTest, AnUnusableSkinFileLeavesEverythingAsItWas) {
  // Overwriting galaxy.skn, the file of item 3, with only a name leaves a file that cannot be used
  // as a skin.
  app.write(QStringLiteral("skins/galaxy.skn"), "[skin]\nname = broken\n");  // item 3
  saveSkinId("5");
  // Saved item 5 is Mac, the state that choosing the broken item must leave untouched.
  frmMain w(QString{});
  ASSERT_EQ(w.Skn.skinName(), QStringLiteral("Mac"));
  const QPalette palette = w.palette();
  // Name, worn skin, palette, mark, saved id and Textssknid must all stay as they were.
  w.menus.item(QStringLiteral("mmskn"), 3)->trigger();
  EXPECT_EQ(w.Skn.skinName(), QStringLiteral("Mac"));
  EXPECT_EQ(ui::WornSkin(&w)->name, QStringLiteral("Mac"));
  EXPECT_EQ(w.palette(), palette);
  EXPECT_EQ(marked(w), QList<int>{5});
  EXPECT_EQ(savedSkinId(), QStringLiteral("5"));
  EXPECT_EQ(w.Textssknid->text(), QStringLiteral("5"));
}

TEST_F(SkinMenuTest, WithoutASkinsFolderStartUpGoesOn) {
  QDir(app.file(QStringLiteral("skins"))).removeRecursively();
  // Skin files in the current folder are not taken for the missing ones.
  QTemporaryDir elsewhere;
  for (const char* name : {"A.skn", "B.skn", "C.skn", "D.skn", "E.skn"}) {
    QFile::copy(QDir(kShipped).filePath(QStringLiteral("Zhelezo.skn")), elsewhere.filePath(QLatin1String(name)));
  }
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  {
    frmMain w(QStringLiteral("movie.swf"));
    // The start argument reaching the player shows that start-up ran to its end without skins.
    EXPECT_EQ(w.sf1->Movie(), QStringLiteral("movie.swf"));  // the last step of start-up ran
    EXPECT_EQ(ui::WornSkin(&w), nullptr);
    EXPECT_EQ(w.Skn.skinName(), QString());
    EXPECT_EQ(marked(w), QList<int>{});
    w.mmskn_Click(1);
    EXPECT_EQ(w.Skn.skinName(), QString());
  }
  QDir::setCurrent(before);
}

TEST_F(SkinMenuTest, OpenSkinChangesTheLookOnly) {
  saveSkinId("8");
  // A copy outside the skins folder, so opening it cannot match any skin item.
  QFile::copy(app.file(QStringLiteral("skins/Media.skn")), app.file(QStringLiteral("elsewhere.skn")));
  {
    frmMain w(QString{});
    // The first answer is empty, standing for a cancelled dialog; the second is the copy's path.
    dialogs.answers = {QString(), app.file(QStringLiteral("elsewhere.skn"))};
    w.menus.item(QStringLiteral("mmopenskn"))->trigger();  // cancelled
    EXPECT_EQ(w.Skn.skinName(), QStringLiteral("Paper"));
    w.menus.item(QStringLiteral("mmopenskn"))->trigger();
    EXPECT_EQ(w.Skn.skinName(), QStringLiteral("Media"));
    EXPECT_TRUE(wears(w, QStringLiteral("Media")));
    EXPECT_EQ(marked(w), QList<int>{8});
    EXPECT_EQ(savedSkinId(), QStringLiteral("8"));
    EXPECT_EQ(w.Textssknid->text(), QStringLiteral("8"));

    // The about box wears the last skin item's skin, not the file's.
    w.mnuHelpAbout_Click();
    ASSERT_TRUE(w.frmAbout);
    EXPECT_EQ(w.frmAbout->Skn.skinName(), QStringLiteral("Paper"));
    EXPECT_EQ(w.frmAbout->palette().color(QPalette::Highlight), skin(QStringLiteral("Paper")).selection);
    w.frmAbout->close();

    // Both file questions are recorded, the cancelled one included; the first is checked for its
    // open-existing-file settings.
    ASSERT_EQ(dialogs.questions.size(), 2u);
    const ui::FileQuestion& q = dialogs.questions[0];
    EXPECT_EQ(q.kind, ui::FileQuestion::Kind::Open);
    EXPECT_TRUE(q.mustExist);
    EXPECT_EQ(q.title, QStringLiteral("Open Skin"));
    EXPECT_EQ(q.filter, QStringLiteral("Skin files (*.skn)|*.skn"));
    EXPECT_EQ(q.defaultSuffix, QStringLiteral("skn"));
  }
  // The opened file was never saved, so a new window goes back to the saved item's skin.
  frmMain again(QString{});
  EXPECT_EQ(again.Skn.skinName(), QStringLiteral("Paper"));  // the saved item's skin is back
}

TEST_F(SkinMenuTest, TheAboutBox) {
  // The about box's icon comes from the application icon; it is cleared again at the end so later
  // tests do not inherit it.
  QApplication::setWindowIcon(ui::AppIcon());  // as the program's start does
  saveSkinId("8");
  frmMain w(QString{});
  w.show();
  w.menus.item(QStringLiteral("mnuHelpAbout"))->trigger();
  // QPointer turns null once the box is destroyed, which the close checks below rely on.
  QPointer<ui::frmAbout> about = w.frmAbout;
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal());  // the main window stays usable
  EXPECT_EQ(about->parentWidget(), nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Tevoraflash播放器"));
  EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Tevoraflash播放器"));
  EXPECT_EQ(about->lblVersion->text(), QStringLiteral("版本 1.1.1"));
  EXPECT_EQ(about->SkinLabel1->text(),
            QStringLiteral("Tevoraflash播放器是一个界面简洁美观，功能强大，集播放flash与搜索flash于一体的flash播放工具。\r\n"
                           "它支持播放本机flash文件，internet网页flash文件。"));
  EXPECT_EQ(about->cmdOK->text(), QStringLiteral("确定"));
  EXPECT_TRUE(about->cmdOK->isDefault());
  // Equal minimum and maximum sizes mean the box cannot be resized.
  EXPECT_EQ(about->size(), QSize(355, 227));
  EXPECT_EQ(about->minimumSize(), about->maximumSize());
  // The positions are given in twips and converted with the same TwipsToPixels the box is expected
  // to use.
  EXPECT_EQ(about->picIcon->geometry(), ui::TwipsToPixels(QRect(240, 240, 540, 540)));
  EXPECT_EQ(about->lblTitle->geometry(), ui::TwipsToPixels(QRect(960, 120, 2295, 495)));
  EXPECT_EQ(about->lblVersion->geometry(), ui::TwipsToPixels(QRect(960, 840, 3975, 255)));
  EXPECT_EQ(about->SkinLabel1->geometry(), ui::TwipsToPixels(QRect(960, 1320, 3975, 975)));
  EXPECT_EQ(about->cmdOK->geometry(), ui::TwipsToPixels(QRect(3240, 2640, 1500, 345)));
  EXPECT_FALSE(about->picIcon->pixmap().isNull());
  EXPECT_FALSE(about->windowIcon().isNull());
  EXPECT_EQ(about->Skn.skinName(), QStringLiteral("Paper"));
  EXPECT_EQ(ui::WornSkin(about)->name, QStringLiteral("Paper"));
  EXPECT_EQ(about->palette().color(QPalette::Highlight), skin(QStringLiteral("Paper")).selection);

  // A second request must bring up the existing box, not create another.
  w.mnuHelpAbout_Click();  // asked again: the same box, in front
  EXPECT_EQ(w.frmAbout.data(), about.data());

  QTest::keyClick(about, Qt::Key_Escape);
  // Polls because the box is not gone at once when the key event returns.
  EXPECT_TRUE(waitFor([&] { return about.isNull(); }));  // closed is destroyed

  w.mnuHelpAbout_Click();
  about = w.frmAbout;
  ASSERT_TRUE(about);
  QTest::keyClick(about, Qt::Key_Return);  // the default button
  EXPECT_TRUE(waitFor([&] { return about.isNull(); }));
  QApplication::setWindowIcon(QIcon());
}

TEST_F(SkinMenuTest, WithoutACurrentSkinTheAboutBoxKeepsTheDefaultLook) {
  // Without a skins folder no skin is current at start-up, so the about box must hold none and
  // keep the default style.
  QDir(app.file(QStringLiteral("skins"))).removeRecursively();
  frmMain w(QString{});
  ASSERT_TRUE(w.Textssknid->text().isEmpty());
  w.mnuHelpAbout_Click();
  ASSERT_TRUE(w.frmAbout);
  EXPECT_FALSE(w.frmAbout->Skn.holdsSkin());
  EXPECT_EQ(ui::WornSkin(w.frmAbout), nullptr);
  w.frmAbout->close();
}
