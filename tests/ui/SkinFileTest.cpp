/*
 * Checks the skin files and how a loaded skin changes the program's windows. The shipped .skn
 * files are read with ui::ReadSkinFile and held to contrast limits and to the order of the skin
 * menu. ui::ParseSkin is fed broken and odd variants of one good file and must refuse each with a
 * message. A ui::Skn loads a file and ApplySkinToWindow then restyles one main window; the later
 * tests grab widgets or call the style directly and compare pixel colours with the skin's fields
 * within small tolerances. One test reads the process's mapped files to show that no image-format
 * plugin gets loaded.
 */
#include <gtest/gtest.h>

#include <QCollator>
#include <QFileInfo>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include "ui/MenuTree.h"
#include "ui/SkinFile.h"
#include "ui/SkinStyle.h"
#include "ui/SkinnedStyle.h"
#include "ui/Skn.h"

namespace {

// Folder of the shipped skins, fixed at build time from the source tree.
const QString kSkins = QStringLiteral(TEVORA_SOURCE_DIR "/data/skins");

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList shippedSkinFiles() {
  // Takes only regular files ending .skn. The sort ignores case, so Paper falls among the
  // lower-case names by its letter rather than ahead of them all.
  QStringList names = QDir(kSkins).entryList({QStringLiteral("*.skn")}, QDir::Files);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

// Every text of a skin with what it is read against.
struct TextOnBackground {
  // Label printed with a failing pair.
  const char* what;
  QColor text;
  QColor background;
};

// Each fill adds two pairs, its top and its bottom colour, so both ends of a gradient are held to
// the limit; a single colour is passed as a fill of that colour twice, which adds a duplicate
// pair. Disabled menu text is judged against the ordinary menu colour.
std::vector<TextOnBackground> textsOf(const ui::Skin& s) {
  std::vector<TextOnBackground> all;
  auto add = [&](const char* what, const QColor& text, const ui::SkinFill& fill) {
    all.push_back({what, text, fill.top});
    all.push_back({what, text, fill.bottom});
  };
  add("window", s.windowText, s.window);
  add("panel", s.panelText, s.panel);
  add("field", s.fieldText, {s.field, s.field});
  add("button", s.buttonText, s.button);
  add("button hover", s.buttonText, s.buttonHover);
  add("button pressed", s.buttonText, s.buttonPressed);
  add("button disabled", s.buttonDisabledText, {s.buttonDisabled, s.buttonDisabled});
  add("selection", s.selectionText, {s.selection, s.selection});
  add("menu bar", s.menuBarText, s.menuBar);
  add("menu", s.menuText, {s.menu, s.menu});
  add("menu selected", s.menuSelectedText, {s.menuSelected, s.menuSelected});
  add("menu disabled", s.menuDisabledText, {s.menu, s.menu});
  add("tab", s.tabText, {s.tab, s.tab});
  add("tab selected", s.tabSelectedText, {s.tabSelected, s.tabSelected});
  if (!s.windowImage.isNull()) {
    // Text on a picture: against its average colour.
    const QImage one = s.windowImage.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Shrinking the picture to one pixel with smooth scaling gives roughly its average colour,
    // which the window text is then judged against.
    all.push_back({"window image", s.windowText, one.pixelColor(0, 0)});
  }
  return all;
}

// A main window as the program's is built: a client area and a menu bar.
struct SkinnableWindow {
  QMainWindow window;
  // Owned by the window through its parent, so nothing deletes it by hand; the tests hang their
  // widgets on it.
  QWidget* client = new QWidget(&window);
  SkinnableWindow() {
    // The same object name the load-failure test gives its bare window.
    window.setObjectName(QStringLiteral("frmMain"));
    client->setObjectName(QStringLiteral("client"));
    window.setCentralWidget(client);
    // This one menu is what the drawing test later finds with findChild<QMenu*>.
    window.menuBar()->addMenu(QStringLiteral("文件"));
    window.resize(300, 200);
  }
};

}  // namespace

TEST(Skins, ThirteenShippedSkinsInTheMenusOrderAllReadable) {
  const QStringList files = shippedSkinFiles();
  QStringList menuOrder;
  // Collects, in menu order, the captions of the items named mmskn, each with .skn appended so
  // they compare with file names.
  for (const ui::MenuItemEntry& item : ui::MenuItems()) {
    if (QLatin1String(item.name) == QLatin1String("mmskn")) menuOrder.append(QString::fromUtf8(item.caption) + QStringLiteral(".skn"));
  }
  ASSERT_EQ(files, menuOrder);  // item i applies the i-th file in name order

  std::vector<ui::Skin> skins;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QString error;
    // The reader's message lands in error and is printed if the read fails.
    const auto skin = ui::ReadSkinFile(QDir(kSkins).filePath(file), &error);
    ASSERT_TRUE(skin) << error.toStdString();
    // A skin's name must be its file name without .skn.
    EXPECT_EQ(skin->name + QStringLiteral(".skn"), file);
    for (const TextOnBackground& t : textsOf(*skin)) {
      // 4.5 : 1 is the WCAG contrast level for ordinary text; the message names the pair and both
      // colours.
      EXPECT_GE(ui::ContrastRatio(t.text, t.background), 4.5)
          << t.what << ": " << t.text.name().toStdString() << " on " << t.background.name().toStdString();
    }
    // Pictures on the button rows, also under the pointer and pressed: 3 : 1,
    // as for any graphics that carry meaning.
    for (const QColor& background : {skin->toolStrip.top, skin->toolStrip.bottom, skin->toolHover}) {
      EXPECT_GE(ui::ContrastRatio(skin->toolStripIcon, background), 3.0) << "tool strip pictures";
    }
    // Kept for the pairwise comparison below.
    skins.push_back(*skin);
  }
  // Clearly different from each other: no two share their window, panel and button colours.
  for (size_t i = 0; i < skins.size(); ++i) {
    // Starting j after i checks each pair once; thirteen skins give 78 pairs.
    for (size_t j = i + 1; j < skins.size(); ++j) {
      // Two skins count as the same only when all three top colours match; one differing colour is
      // enough to pass.
      const bool same = skins[i].window.top == skins[j].window.top && skins[i].panel.top == skins[j].panel.top &&
                        skins[i].button.top == skins[j].button.top;
      EXPECT_FALSE(same) << skins[i].name.toStdString() << " and " << skins[j].name.toStdString();
    }
  }
}

TEST(Skins, ABrokenFileIsRefusedAsAWhole) {
  // The good file must parse against the shipped folder; every case below is a small change to it.
  const QByteArray good = readFile(QDir(kSkins).filePath(QStringLiteral("green.skn")));
  ASSERT_TRUE(ui::ParseSkin(good, kSkins));
  QTemporaryDir dir;
  // Has a picture's name but text inside, for the case of an image that is not one.
  QFile notAnImage(dir.filePath(QStringLiteral("fake.png")));
  ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
  notAnImage.write("not a picture");
  notAnImage.close();
  // A link beside the skin that leads to a real picture elsewhere.
  ASSERT_TRUE(QFile::link(QDir(kSkins).filePath(QStringLiteral("stars.png")), dir.filePath(QStringLiteral("link.png"))));
  // Real pictures whose names are not plain.
  for (const char* odd : {".stars.png", "-stars.png", "a b.png", "星.png"}) {
    // Genuine pictures under odd names, so those cases can fail on the name alone and not because
    // the file is missing or unreadable.
    ASSERT_TRUE(QFile::copy(QDir(kSkins).filePath(QStringLiteral("stars.png")), dir.filePath(QString::fromUtf8(odd))));
  }

  // The binary case gives its length, 12, so the NUL stays inside the value. The 64 KB case
  // appends 71 680 semicolons, a comment line, which shows that the size alone refuses it. The
  // repeated key and section cases repeat something that is valid once.
  struct Case {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"empty", ""},
      {"truncated in the middle", good.left(good.size() / 2)},
      {"a key missing", QByteArray(good).replace("text = #1d3b1d\n", "")},
      {"an unknown key", good + "\n[tab]\nsparkle = #ffffff\n"},
      {"an unknown section", good + "\n[sparkles]\n"},
      {"a section twice", good + "\n[skin]\n"},
      {"a key twice", QByteArray(good).replace("name = green", "name = green\nname = again")},
      {"a colour that is not one", QByteArray(good).replace("text = #1d3b1d", "text = green")},
      {"a short colour", QByteArray(good).replace("text = #1d3b1d", "text = #1d3")},
      {"three colours in a fill", QByteArray(good).replace("background = #eef7ee #dcefdc", "background = #eef7ee #dcefdc #000000")},
      {"a radius out of range", QByteArray(good).replace("radius = 4", "radius = 99")},
      {"a line that is no key", good + "\njust words\n"},
      {"a section without its bracket", good + "\n[tab\n"},
      {"not UTF-8", QByteArray(good).replace("name = green", "name = gr\xff\xfe" "en")},
      {"a character cut off at the end", good + "\n; 播" + QByteArray("\xe6\x94")},
      {"binary", QByteArray(good).replace("name = green", QByteArray("name = gr\0en", 12))},
      {"over 64 KB", good + QByteArray(70 * 1024, ';')},
      {"an image that is missing", QByteArray(good).replace("[panel]", "image = nothing.png\n\n[panel]")},
      {"an image outside the folder", QByteArray(good).replace("[panel]", "image = ../stars.png\n\n[panel]")},
      {"an image by path", QByteArray(good).replace("[panel]", "image = /etc/passwd\n\n[panel]")},
      {"an image that is not one", QByteArray(good).replace("[panel]", "image = fake.png\n\n[panel]")},
      {"an image by a link", QByteArray(good).replace("[panel]", "image = link.png\n\n[panel]")},
      {"an image named from a dot", QByteArray(good).replace("[panel]", "image = .stars.png\n\n[panel]")},
      {"an image named from a dash", QByteArray(good).replace("[panel]", "image = -stars.png\n\n[panel]")},
      {"an image named with a space", QByteArray(good).replace("[panel]", "image = a b.png\n\n[panel]")},
      {"an image named in Chinese", QByteArray(good).replace("[panel]", "image = 星.png\n\n[panel]")},
      {"an image with a long name", QByteArray(good).replace("[panel]", "image = " + QByteArray(70, 'a') + ".png\n\n[panel]")},
  };
  for (const Case& c : cases) {
    QString error;
    // Images are looked up in the temporary folder, where fake.png, link.png and the oddly named
    // copies lie; every case must be refused and must give a message.
    EXPECT_FALSE(ui::ParseSkin(c.text, dir.path(), &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
  }
  // A byte-order mark, comments after values and CRLF lines are fine.
  QByteArray variant = "\xEF\xBB\xBF" + QByteArray(good).replace("text = #1d3b1d", "text = #1d3b1d ; dark green");
  // Every line ends in CRLF, after a byte-order mark and a value with a trailing comment.
  variant.replace("\n", "\r\n");
  const auto skin = ui::ParseSkin(variant, kSkins);
  ASSERT_TRUE(skin);
  // The trailing comment is stripped: the colour reads as #1d3b1d.
  EXPECT_EQ(skin->windowText, QColor(0x1d, 0x3b, 0x1d));
}

// Whether any image-format plugin has been loaded into this test program
// (each test runs as a program of its own).
bool imagePluginLoaded() {
  // Reads the Linux list of the process's mappings and looks for a file under a folder named
  // imageformats, where Qt keeps its image plugins. Where /proc is absent the read is empty and
  // this always reports false.
  return readFile(QStringLiteral("/proc/self/maps")).contains("/imageformats/");
}

// A skin's picture and a menu bar's overflow button are read without the
// image-format plugins: guessing a picture's format would load every one
// of them, at start-up.
TEST(Skins, PicturesAndTheMenuBarLoadNoImagePlugin) {
  struct Case {
    QByteArray head;
    QByteArray format;
  } heads[] = {
      {"\x89PNG\r\n\x1a\n....", "png"}, {"\xff\xd8\xff\xe0..JFIF", "jpeg"}, {"BM6\x00\x00\x00", "bmp"},
      {"GIF89a..", ""}, {"\x89PNG", ""}, {"", ""}, {"not a picture", ""},
  };
  // A PNG head needs the whole eight-byte signature, so the bare first four bytes give no format;
  // a GIF head, empty input and plain text also give an empty format.
  for (const Case& c : heads) EXPECT_EQ(ui::ImageFormatOf(c.head), c.format) << c.head.toHex().constData();

  // Must hold at the start, or the later check would prove nothing.
  ASSERT_FALSE(imagePluginLoaded()) << "loaded before the test began";
  ui::SkinnedStyle::Installed();
  QMainWindow window;
  // The toolbar extension icon, asked for with the menu bar as its widget: the picture on the menu
  // bar's overflow button.
  const QIcon more = window.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window.menuBar());
  EXPECT_FALSE(more.pixmap(16).toImage().isNull());
  // Both skins carry a window picture, so reading them decodes an image.
  for (const char* name : {"Paper.skn", "galaxy.skn"}) {
    const auto skin = ui::ReadSkinFile(QDir(kSkins).filePath(QLatin1String(name)));
    ASSERT_TRUE(skin) << name;
    EXPECT_FALSE(skin->windowImage.isNull()) << name;
  }
  // Checked before anything below saves a JPEG, which may load a plugin.
  EXPECT_FALSE(imagePluginLoaded());

  // Pictures in the other formats a skin may use still read, at their size.
  QTemporaryDir dir;
  const QByteArray good = readFile(QDir(kSkins).filePath(QStringLiteral("green.skn")));
  QImage picture(24, 16, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  for (const char* format : {"jpeg", "bmp"}) {
    const QString name = QStringLiteral("picture.") + QLatin1String(format);
    ASSERT_TRUE(picture.save(dir.filePath(name), format)) << format;
    // The image key goes before [panel], so it joins the section ahead of it; the picture is
    // looked for in the temporary folder.
    const auto skin = ui::ParseSkin(QByteArray(good).replace("[panel]", "image = " + name.toUtf8() + "\n\n[panel]"), dir.path());
    ASSERT_TRUE(skin) << format;
    // The picture reads back at its saved size, 24 by 16.
    EXPECT_EQ(skin->windowImage.size(), picture.size()) << format;
  }
}

TEST(Skins, ALoadThatFailsKeepsTheSkinHeldAndTheWindowsLook) {
  QTemporaryDir dir;
  ui::Skn skn;
  // A missing file is refused and leaves nothing held.
  EXPECT_FALSE(skn.LoadSkinFile(dir.filePath(QStringLiteral("missing.skn"))));
  EXPECT_FALSE(skn.holdsSkin());
  QMainWindow window;
  window.setObjectName(QStringLiteral("frmMain"));
  // With nothing held the window gets no skin, so WornSkin finds none.
  skn.ApplySkinToWindow(&window);  // nothing held: nothing changes
  EXPECT_EQ(ui::WornSkin(&window), nullptr);

  ASSERT_TRUE(skn.LoadSkinFile(QDir(kSkins).filePath(QStringLiteral("Zhelezo.skn"))));
  // A folder is refused too, and the failed load keeps Zhelezo held, as the next check shows.
  EXPECT_FALSE(skn.LoadSkinFile(dir.path()));  // a folder
  EXPECT_EQ(skn.skinName(), QStringLiteral("Zhelezo"));
  ASSERT_TRUE(skn.LoadSkinFile(QDir(kSkins).filePath(QStringLiteral("Paper.skn"))));
  EXPECT_EQ(skn.skinName(), QStringLiteral("Paper"));  // a later load replaces the earlier skin
}

TEST(Skins, OnlyTheSkinnedWindowChanges) {
  // A main window, a dialog of its own (as the open-location dialog is),
  // and an unrelated window.
  SkinnableWindow skinnable;
  QMainWindow& window = skinnable.window;
  auto* inside = new QPushButton(QStringLiteral("设置"), skinnable.client);
  inside->setGeometry(10, 10, 60, 24);
  // The dialog has the skinned window as its parent, yet must keep its look.
  QDialog dialog(&window);
  dialog.setObjectName(QStringLiteral("Formopen"));
  auto* inDialog = new QPushButton(QStringLiteral("确定"), &dialog);
  inDialog->setGeometry(10, 10, 60, 24);
  QWidget other;
  auto* elsewhere = new QPushButton(QStringLiteral("确定"), &other);
  elsewhere->setGeometry(10, 10, 60, 24);
  window.show();
  dialog.show();
  other.show();

  // Samples the button's picture mid-width, four pixels from the top.
  auto centre = [](QPushButton* b) { return b->grab().toImage().pixelColor(b->width() / 2, 4); };
  const QColor dialogBefore = centre(inDialog), elsewhereBefore = centre(elsewhere);
  ui::Skn skn;
  ASSERT_TRUE(skn.LoadSkinFile(QDir(kSkins).filePath(QStringLiteral("TopSecret.skn"))));
  skn.ApplySkinToWindow(&window);
  // Lets queued events run, so the new look reaches the widgets before they are grabbed.
  QTest::qWait(10);
  const auto skin = ui::ReadSkinFile(QDir(kSkins).filePath(QStringLiteral("TopSecret.skn")));
  const QColor skinned = centre(inside);
  // Only red is compared, within 24, against the top of the button fill.
  EXPECT_LE(std::abs(skinned.red() - skin->button.top.red()), 24) << skinned.name().toStdString();  // the red stamp
  EXPECT_EQ(centre(inDialog), dialogBefore);
  EXPECT_EQ(centre(elsewhere), elsewhereBefore);
  EXPECT_EQ(window.palette().color(QPalette::Highlight), skin->selection);
  // The skin's highlight reaches the main window but not the dialog, though the dialog is the
  // window's child.
  EXPECT_NE(dialog.palette().color(QPalette::Highlight), skin->selection);
}

TEST(Skins, AFieldOrListShowsTheFocusByItsBorder) {
  SkinnableWindow skinnable;
  QMainWindow& window = skinnable.window;
  auto* field = new QLineEdit(skinnable.client);
  field->setGeometry(10, 10, 80, 24);
  auto* list = new QListWidget(skinnable.client);
  list->setGeometry(10, 50, 80, 80);
  auto* elsewhere = new QPushButton(QStringLiteral("确定"), skinnable.client);
  elsewhere->setGeometry(100, 10, 60, 24);
  const QString path = QDir(kSkins).filePath(QStringLiteral("galaxy.skn"));
  const auto skin = ui::ReadSkinFile(path);
  ASSERT_TRUE(skin);
  // The two colours must differ, or the test could not tell focus from rest.
  ASSERT_NE(skin->focus, skin->fieldBorder);
  ui::Skn skn;
  ASSERT_TRUE(skn.LoadSkinFile(path));
  skn.ApplySkinToWindow(&window);
  window.show();
  window.activateWindow();
  // Focus takes effect only in the active window, so activation is awaited first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Left edge, half-way down: a pixel of the control's border.
  auto border = [](QWidget* w) { return w->grab().toImage().pixelColor(0, w->height() / 2).name().toStdString(); };
  for (QWidget* control : {static_cast<QWidget*>(field), static_cast<QWidget*>(list)}) {
    SCOPED_TRACE(control->metaObject()->className());
    // Moving focus to the button first shows the border at rest; then the control takes focus and
    // its border must turn to the focus colour.
    elsewhere->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(border(control), skin->fieldBorder.name().toStdString());
    control->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(border(control), skin->focus.name().toStdString());
  }
}

TEST(Skins, ALaterSkinReplacesTheEarlierLookWhole) {
  SkinnableWindow skinnable;
  QMainWindow& window = skinnable.window;
  auto* list = new QListWidget(skinnable.client);
  list->setGeometry(0, 0, 50, 50);
  window.show();
  ui::Skn skn;
  for (const char* name : {"green", "Zhelezo", "galaxy"}) {
    SCOPED_TRACE(name);
    const QString path = QDir(kSkins).filePath(QLatin1String(name) + QStringLiteral(".skn"));
    // Three skins are applied in turn to one window; each check uses the file just applied, so
    // anything left over from the skin before would show.
    ASSERT_TRUE(skn.LoadSkinFile(path));
    skn.ApplySkinToWindow(&window);
    QTest::qWait(10);
    const auto skin = ui::ReadSkinFile(path);
    EXPECT_EQ(window.palette().color(QPalette::Highlight), skin->selection);
    EXPECT_EQ(list->palette().color(QPalette::Highlight), skin->selection);  // and what lies in it
    // The window's own background, where nothing covers it: the fill, or
    // the picture tiled from the window's corner.
    const QPoint at(window.width() - 2, window.height() - 2);
    // If the window keeps the 300 by 200 size set in SkinnableWindow, at is (298, 198); a picture
    // 100 pixels wide would then be sampled at x 98, tiling counted from the window's corner.
    const QColor corner = window.grab().toImage().pixelColor(at);
    const QColor expected = skin->windowImage.isNull()
                                ? skin->window.bottom
                                : skin->windowImage.pixelColor(at.x() % skin->windowImage.width(),
                                                               at.y() % skin->windowImage.height());
    // The summed difference of the three channels must be within 30.
    EXPECT_LE(std::abs(corner.red() - expected.red()) + std::abs(corner.green() - expected.green()) +
                  std::abs(corner.blue() - expected.blue()),
              30)
        << corner.name().toStdString() << " for " << expected.name().toStdString();
  }
}

// Each state of a button and of a tool button in its own fill: the style is
// asked to draw the state, as the control does when the pointer is over it
// or it is pressed.
TEST(Skins, ButtonsShowHoverPressedAndDisabledInTheirOwnFills) {
  SkinnableWindow skinnable;
  auto* button = new QPushButton(QStringLiteral("设置"), skinnable.client);
  auto* tool = new QToolButton(skinnable.client);
  const QString path = QDir(kSkins).filePath(QStringLiteral("TopSecret.skn"));
  const auto skin = ui::ReadSkinFile(path);
  ASSERT_TRUE(skin);
  ui::Skn skn;
  ASSERT_TRUE(skn.LoadSkinFile(path));
  skn.ApplySkinToWindow(&skinnable.window);

  // The centre pixel is compared with the mean of a fill's top and bottom, its midpoint for a fill
  // running from top to bottom.
  auto middle = [](const ui::SkinFill& f) {
    return QColor((f.top.red() + f.bottom.red()) / 2, (f.top.green() + f.bottom.green()) / 2, (f.top.blue() + f.bottom.blue()) / 2);
  };
  using S = QStyle::StateFlag;
  // State_None, lacking State_Enabled, stands for a disabled button.
  struct Case {
    const char* what;
    QWidget* widget;
    QStyle::PrimitiveElement element;
    QStyle::State state;
    QColor fill;
  } cases[] = {
      {"button", button, QStyle::PE_PanelButtonCommand, S::State_Enabled, middle(skin->button)},
      {"button under the pointer", button, QStyle::PE_PanelButtonCommand, S::State_Enabled | S::State_MouseOver, middle(skin->buttonHover)},
      {"button pressed", button, QStyle::PE_PanelButtonCommand, S::State_Enabled | S::State_Sunken, middle(skin->buttonPressed)},
      {"button disabled", button, QStyle::PE_PanelButtonCommand, S::State_None, skin->buttonDisabled},
      {"tool button under the pointer", tool, QStyle::PE_PanelButtonTool, S::State_Enabled | S::State_MouseOver, skin->toolHover},
      {"tool button pressed", tool, QStyle::PE_PanelButtonTool, S::State_Enabled | S::State_Sunken, skin->toolHover},
  };
  auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  // The four push-button fills must differ pairwise by more than 20, or the check per state could
  // not tell them apart.
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) ASSERT_GT(distance(cases[i].fill, cases[j].fill), 20) << "the skin's button states look alike";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks whatever the style leaves undrawn.
    image.fill(Qt::magenta);
    QStyleOption option;
    // Takes the widget's palette and other settings; the rect and state are then set for the case.
    option.initFrom(c.widget);
    option.rect = image.rect();
    option.state = c.state;
    QPainter painter(&image);
    c.widget->style()->drawPrimitive(c.element, &option, &painter, c.widget);
    painter.end();
    const QColor seen = image.pixelColor(20, 10);
    EXPECT_LE(distance(seen, c.fill), 6) << seen.name().toStdString() << " for " << c.fill.name().toStdString();
  }
  // A tool button at rest is not drawn: the strip shows through.
  QImage rest(40, 20, QImage::Format_ARGB32_Premultiplied);
  rest.fill(Qt::magenta);
  QStyleOption option;
  option.initFrom(tool);
  option.rect = rest.rect();
  option.state = QStyle::State_Enabled;
  QPainter painter(&rest);
  tool->style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, tool);
  painter.end();
  // Still magenta: a resting tool button leaves its panel undrawn.
  EXPECT_EQ(rest.pixelColor(20, 10), QColor(Qt::magenta));
}

TEST(Skins, PanelsFieldsScrollBarsAndMenusAreDrawnInTheSkin) {
  SkinnableWindow skinnable;
  QMainWindow& window = skinnable.window;
  auto* panel = new QFrame(skinnable.client);
  panel->setGeometry(0, 0, 160, 80);
  auto* field = new QLineEdit(panel);
  field->setGeometry(10, 10, 80, 24);
  auto* bar = new QScrollBar(Qt::Horizontal, skinnable.client);
  bar->setGeometry(0, 100, 200, 16);
  // A range gives the bar a track to sample.
  bar->setRange(0, 100);
  // The menu added in SkinnableWindow.
  QMenu* menu = window.menuBar()->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  menu->addAction(QStringLiteral("打开"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  struct Place {
    const char* what;
    QWidget* widget;
    QPoint at;
  };
  const Place places[] = {{"panel", panel, {140, 60}},
                          {"field", field, {70, 12}},
                          {"scroll bar track", bar, {150, 8}},
                          {"menu", menu, {3, 3}}};
  auto colours = [&] {
    QList<QColor> seen;
    for (const Place& p : places) seen.append(p.widget->grab().toImage().pixelColor(p.at));
    return seen;
  };
  // Colours before the skin, kept so the test can show they changed.
  const QList<QColor> before = colours();
  const QString path = QDir(kSkins).filePath(QStringLiteral("Media.skn"));
  const auto skin = ui::ReadSkinFile(path);
  ASSERT_TRUE(skin);
  ui::Skn skn;
  ASSERT_TRUE(skn.LoadSkinFile(path));
  skn.ApplySkinToWindow(&window);
  EXPECT_EQ(ui::WornSkin(&window)->name, QStringLiteral("Media"));
  const QList<QColor> after = colours();
  // In the order of places: the panel fill's top, field, scroll track, menu.
  const QColor expected[] = {skin->panel.top, skin->field, skin->scrollTrack, skin->menu};
  auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(places[i].what);
    EXPECT_LE(distance(after[i], expected[i]), 12) << after[i].name().toStdString() << " for " << expected[i].name().toStdString();
    // The unskinned colour must be more than 60 away, so a match after applying shows the skin
    // made it.
    EXPECT_GT(distance(before[i], expected[i]), 60) << "the unskinned look already had the skin's colour";
  }
}
