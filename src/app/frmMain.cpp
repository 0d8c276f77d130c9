#include "app/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QUrl>
#include <QProgressBar>
#include <QProgressDialog>
#include <QShortcut>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Application.h"
#include "app/DroppedMovie.h"
#include "app/FileAssociation.h"
#include "app/TabStrip.h"
#include "app/WelcomeBrowser.h"
#include "app/WindowDesign.h"
#include "library/FileListBox.h"
#include "library/MoviePictures.h"
#include "library/MovieSearch.h"
#include "library/WebTransfer.h"
#include "playback/FlashPlayer.h"
#include "playback/MovieAddress.h"
#include "playback/Transport.h"
#include "settings/ApplicationFolder.h"
#include "settings/NumberText.h"
#include "settings/UserSettings.h"
#include "settings/cIniFile.h"
#include "ui/AppTexts.h"
#include "ui/CommandToolbar.h"
#include "ui/PaintedIcon.h"
#include "ui/StandardDialogs.h"
#include "ui/ToolStrip.h"

namespace {

// A save that takes longer than this shows its progress.
constexpr int kSaveProgressDelayMs = 500;

template <typename T>
T* named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QPushButton* button(const char* name, const char* caption, const char* tip, QWidget* parent) {
  auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
  if (*tip) b->setToolTip(QString::fromUtf8(tip));
  return b;
}

// The settings file, opened afresh for one command.
cIniFile settingsFile() {
  cIniFile ini;
  ini.setINIFile(settings::SettingsFilePath());
  return ini;
}

// Where the design table puts a control, in pixels.
QRect designRect(const app::ControlDesign& c) { return app::TwipsToPixels(QRect(c.left, c.top, c.width, c.height)); }

ToolStrip* toolBar(const char* name, const char* accessible, QWidget* parent) {
  auto* bar = named(new ToolStrip(parent), name);
  bar->setAccessibleName(QString::fromUtf8(accessible));
  return bar;
}

}  // namespace

frmMain::frmMain(const QString& commandLine, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      endpoints_(settings::Endpoints::load()) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(ui::kAppTitle);

  createControls();
  applyDesign();
  buildMenus();
  addKeyboardShortcuts();
  setAcceptDrops(true);

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(5000);
  connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
  Timer1.start();

  Form_Load(commandLine);
  centreOnScreen();
}

frmMain::~frmMain() {
  delete Formfull;  // a window of its own, without an owner
}

void frmMain::createControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(app::TwipsToPixels(app::kClientTwips.width()),
                       app::TwipsToPixels(app::kClientTwips.height()));
  setCentralWidget(client);

  // Created in design order; containers before what they hold. The
  // controls that only hold state and are never shown lie beside the client
  // area rather than in it.
  tbToolBar = toolBar("tbToolBar", "命令", client);
  Framectrl = named(new QFrame(client), "Framectrl");
  Framectrl->setFrameStyle(QFrame::Box | QFrame::Sunken);
  TabStrip1 = named(new TabStrip(client), "TabStrip1");
  TabStrip1->addTab(QStringLiteral("本地"), QStringLiteral("local"));
  TabStrip1->addTab(QStringLiteral("搜索"), QStringLiteral("search"));
  // The search page waits beside the client area, empty, until it is first
  // shown (adoptSearchPage makes its controls).
  Framepal = named(new QFrame(this), "Framepal");
  Textssknid = named(new QLineEdit(this), "Textssknid");
  Textssknid->hide();
  // Holds no items: only its view mode is read. A plain view has no model
  // to set up.
  lvListView = named(new QListView(this), "lvListView");
  lvListView->setViewMode(QListView::IconMode);
  lvListView->hide();
  Framelocal = named(new QFrame(client), "Framelocal");
  File1 = named(new FileListBox(Framelocal), "File1");
  File1->setAccessibleName(QStringLiteral("本地影片"));
  new library::MoviePictures(File1);  // each movie with a small picture of its first frame
  Command2 = button("Command2", "设置", "设置本地文件夹", Framelocal);
  Textfo = named(new QLineEdit(QStringLiteral("Text2"), this), "Textfo");
  Textfo->hide();
  Command3 = button("Command3", "刷新", "刷新本地文件夹", Framelocal);
  Command4 = button("Command4", "打开", "打开本地文件夹", Framelocal);
  WebBrowser1 = named(new WelcomeBrowser(Framectrl), "WebBrowser1");
  FileSKN = named(new FileListBox(this), "FileSKN");
  FileSKN->setPattern(QStringLiteral("*.SKN"));
  FileSKN->hide();
  Toolbarctl = toolBar("Toolbarctl", "播放控制", Framectrl);
  HScrollctl = named(new QScrollBar(Qt::Horizontal, Framectrl), "HScrollctl");
  HScrollctl->setAccessibleName(QStringLiteral("帧位置"));
  HScrollctl->setFocusPolicy(Qt::TabFocus);  // a tab stop; its arrow keys move it without seeking
  SkinLabel1 = named(new QLabel(QStringLiteral("路径："), Framectrl), "SkinLabel1");
  Texturl = named(new QLineEdit(Framectrl), "Texturl");
  Texturl->setReadOnly(true);
  Texturl->setAccessibleName(QStringLiteral("影片地址"));
  SkinLabel1->setBuddy(Texturl);
  sf1 = named(new FlashPlayer(client), "sf1");
  connect(sf1, &FlashPlayer::doubleClicked, this, &frmMain::mnufull_Click);

  // Both panels lie in front of the tab strip; each hides what lies behind it.
  for (QFrame* panel : {Framepal, Framelocal}) panel->setAutoFillBackground(true);
  Framelocal->raise();
  // The local page shows first; the search page is hidden, not only
  // covered, so that Tab does not walk into it.
  Framepal->hide();

  ui::BuildCommandToolbar(tbToolBar, [this](const QString& key) { tbToolBar_ButtonClick(key); });
  connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
  connect(File1, &QListWidget::itemClicked, this, &frmMain::File1_Click);
  onEnter(File1, [this] { File1_Click(); });
  // Every click on a tab counts, the one already chosen too.
  connect(TabStrip1, &QTabWidget::currentChanged, this, &frmMain::TabStrip1_Click);
  connect(TabStrip1, &QTabWidget::tabBarClicked, this, [this](int index) {
    if (index == TabStrip1->currentIndex()) TabStrip1_Click();
  });
  transport = new Transport(sf1, Toolbarctl, HScrollctl, Texturl, this);
  createSearch();
}

void frmMain::createSearch() {
  search_ = new library::MovieSearch(endpoints_.searchHost, endpoints_.linkServer, this);
  connect(search_, &library::MovieSearch::failed, this, [this] {
    ui::ShowInformation(this, QStringLiteral("提示！"), QStringLiteral("查询出错，不能访问网络,请检查是否已联网！"));
  });
}

void frmMain::createSearchPage() {
  // In design order, as the other controls; a search can only start from
  // here, so what it shows its results in is made here too.
  ListView1 = named(new QListWidget(Framepal), "ListView1");
  ListView1->setAccessibleName(QStringLiteral("搜索结果"));
  Command1 = button("Command1", "搜", "", Framepal);
  Combo1 = named(new QComboBox(Framepal), "Combo1");
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setAccessibleName(QStringLiteral("搜索关键词"));
  Label2 = named(new QLabel(QStringLiteral("搜索Flash:"), Framepal), "Label2");
  Command5 = button("Command5", "百度", "", Framepal);
  for (QWidget* control : Framepal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) placeByDesign(control);
  if (!keywords_.isEmpty()) {
    Combo1->addItems(keywords_);
    // Offered in the list; the box itself starts empty.
    Combo1->setCurrentIndex(-1);
    keywords_.clear();  // the box holds them now
  }

  // A slim bar with "取消" over the foot of the result list while a search runs.
  const QRect list = ListView1->geometry();
  searchProgress = named(new QProgressBar(Framepal), "searchProgress");
  searchProgress->setAccessibleName(QStringLiteral("搜索进度"));
  searchProgress->setTextVisible(false);
  searchCancel = button("searchCancel", "取消", "停止搜索", Framepal);
  searchCancel->setAccessibleName(QStringLiteral("停止搜索"));
  constexpr int kBarHeight = 22, kCancelWidth = 44;
  searchProgress->setGeometry(list.left() + 2, list.bottom() - kBarHeight - 1, list.width() - kCancelWidth - 6, kBarHeight);
  searchCancel->setGeometry(list.right() - kCancelWidth - 1, list.bottom() - kBarHeight - 1, kCancelWidth, kBarHeight);
  searchProgress->hide();
  searchCancel->hide();
  applyTabOrder();

  connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
  connect(Command5, &QPushButton::clicked, this, &frmMain::Command5_Click);
  connect(ListView1, &QListWidget::itemClicked, this, &frmMain::ListView1_ItemClick);
  onEnter(ListView1, [this] { ListView1_ItemClick(ListView1->currentItem()); });
  connect(searchCancel, &QPushButton::clicked, search_, &library::MovieSearch::cancel);
  connect(search_, &library::MovieSearch::started, this, [this](int links) {
    ListView1->clear();
    searchProgress->setRange(0, std::max(links, 1));
    searchProgress->setValue(0);
  });
  connect(search_, &library::MovieSearch::found, this, [this, icon = ui::GlyphIcon(ui::Glyph::Play)](const library::FoundMovie& movie) {
    auto* item = new QListWidgetItem(icon, movie.name, ListView1);
    item->setData(Qt::UserRole, movie.address);  // the entry's Tag
  });
  connect(search_, &library::MovieSearch::progress, searchProgress, &QProgressBar::setValue);
  connect(search_, &library::MovieSearch::finished, this, [this] {
    searchProgress->hide();
    searchCancel->hide();
    Command1->setEnabled(true);
  });
}

void frmMain::Command1_Click() {
  if (search_->isRunning()) return;  // one search at a time
  // Nothing is typed while the page has not been shown.
  const QString keyword = Combo1 ? Combo1->currentText() : QString();
  if (keyword.isEmpty()) {
    ui::ShowInformation(this, QStringLiteral("提示！"), QStringLiteral("请输入关键词！"));
    return;
  }
  Command1->setEnabled(false);
  searchProgress->setRange(0, 0);  // busy until the result page has come
  searchProgress->show();
  searchCancel->show();
  searchProgress->raise();
  searchCancel->raise();
  search_->start(keyword);
}

void frmMain::Command5_Click() {
  const QString keyword = Combo1 ? Combo1->currentText() : QString();
  if (keyword.isEmpty()) return;
  ui::OpenOnDesktop(library::WebSearchAddress(endpoints_.webSearchHost, keyword));
}

void frmMain::ListView1_ItemClick(QListWidgetItem* item) {
  if (item) OpenMovie(item->data(Qt::UserRole).toString());
}

std::vector<std::pair<const app::ControlDesign*, QWidget*>> frmMain::designControls() const {
  // One walk over the window's widgets, not one per name. The program's
  // dialogs are children of the window too, with controls of the same
  // names: theirs are left out.
  QHash<QString, QWidget*> byName;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->window() == this && !byName.contains(w->objectName())) byName.insert(w->objectName(), w);
  }
  std::vector<std::pair<const app::ControlDesign*, QWidget*>> made;
  for (const app::ControlDesign& c : app::MainWindowDesign()) {
    if (QWidget* w = byName.value(QLatin1String(c.name))) made.emplace_back(&c, w);
  }
  return made;
}

void frmMain::applyDesign() {
  // In the client area, or beside it for the controls that are never shown
  // and the search page until it shows.
  for (const auto& [c, w] : designControls()) w->setGeometry(designRect(*c));
  applyTabOrder();
}

void frmMain::placeByDesign(QWidget* control) {
  if (const app::ControlDesign* c = app::FindControlDesign(control->objectName().toLatin1().constData())) {
    control->setGeometry(designRect(*c));
  }
}

void frmMain::applyTabOrder() {
  std::vector<std::pair<const app::ControlDesign*, QWidget*>> byTab = designControls();
  std::stable_sort(byTab.begin(), byTab.end(), [](const auto& a, const auto& b) { return a.first->tab < b.first->tab; });
  QWidget* previous = nullptr;
  for (const auto& [c, w] : byTab) {
    if (w->focusPolicy() == Qt::NoFocus && !w->focusProxy()) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void frmMain::buildMenus() {
  menus.build(menuBar(), [this](const QString& name, int index) { onMenu(name, index); });
}

void frmMain::centreOnScreen() {
  // A fixed-size window: nothing the user can resize, and no maximise button.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void frmMain::Form_Load(const QString& commandLine) {
  // The file type is registered off the main thread once the window has
  // first been painted: the window does not wait for the MIME database.
  app::AfterFirstPaint([] { QThreadPool::globalInstance()->start(app::RegisterFileType); });
  WebBrowser1->Navigate(settings::ApplicationFolder() + QStringLiteral("/wel.htm"));
  PlaceSidePanels();
  // Without its folder the listing would show another one: no skins then.
  skinsListed_ = FileSKN->setPath(settings::ApplicationFolder() + QStringLiteral("/skins/"));
  const cIniFile ini = settingsFile();

  // From here on a step that fails is passed over.
  const QString localFolder = ini.GetValue(QStringLiteral("local"), QStringLiteral("localfolder"));
  const int keywordCount =
      settings::ToInteger16(ini.GetValue(QStringLiteral("songer"), QStringLiteral("songercount"))).value_or(0);
  if (keywordCount > 0) {
    // For the keyword box, made when the search page first shows.
    QStringList keys;
    for (int i = 1; i <= keywordCount; ++i) keys.append(QStringLiteral("s%1").arg(i));
    keywords_ = ini.GetValues(QStringLiteral("songer"), keys);
  }
  File1->setPath(localFolder);
  RestoreSkin();
  OpenMovie(commandLine);
}

void frmMain::adoptSearchPage() {
  QWidget* client = centralWidget();
  if (Framepal->parentWidget() == client) return;
  // The page's controls are made only now: they cost start-up time for a
  // page not yet seen. The keywords read from the settings at start-up are
  // its keyword box's list.
  createSearchPage();
  Combo1->setEditable(true);
  Combo1->setCompleter(nullptr);  // the keyword is what was typed, not a stored one it begins
  connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, &frmMain::Command1_Click);  // Combo1_KeyPress
  const QRect place = Framepal->geometry();
  Framepal->setParent(client);  // the last child: in front of the tab strip
  Framepal->setGeometry(place);
}

void frmMain::PlaceSidePanels() {
  const QRect client = TabStrip1->clientRect().translated(TabStrip1->pos());
  const QRect clientTwips(app::PixelsToTwips(client.x()), app::PixelsToTwips(client.y()),
                          app::PixelsToTwips(client.width()), app::PixelsToTwips(client.height()));
  const app::SidePanelPlaces places = app::PlaceSidePanels(clientTwips);
  Framepal->setGeometry(app::TwipsToPixels(places.framepal));
  Framelocal->setGeometry(app::TwipsToPixels(places.framelocal));
  File1->setGeometry(app::TwipsToPixels(places.file1));
}

void frmMain::RestoreSkin() {
  constexpr int kDefaultSkin = 4;  // "green"
  const cIniFile ini = settingsFile();
  const QString saved = ini.GetValue(QStringLiteral("setting"), QStringLiteral("skinid")).trimmed();
  bool isNumber = false;
  const double value = saved.toDouble(&isNumber);
  if (!isNumber || !std::isfinite(value) || value < 1) {
    mmskn_Click(kDefaultSkin);
    return;
  }
  // A number too large for the item index fails, and start-up goes on.
  if (const std::optional<int16_t> index = settings::ToInteger16(saved)) mmskn_Click(*index);
}

QString frmMain::skinItemPath(int index) const {
  if (!skinsListed_ || index < 1 || index > FileSKN->ListCount()) return {};
  return FileSKN->Path() + QLatin1Char('/') + FileSKN->List(index - 1);
}

void frmMain::markSkinItem(int index) {
  for (int j = 1;; ++j) {
    QAction* item = menus.item(QStringLiteral("mmskn"), j);
    if (!item) break;
    item->setChecked(j == index);
  }
}

void frmMain::mmskn_Click(int Index) {
  const QString path = skinItemPath(Index);
  if (path.isEmpty() || !Skn.LoadSkinFile(path)) {
    // Nothing applied: the mark goes back to the skin worn.
    markSkinItem(Textssknid->text().toInt());
    return;
  }
  Skn.ApplySkinToWindow(this);
  markSkinItem(Index);
  const cIniFile ini = settingsFile();
  ini.WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QString::number(Index));
  Textssknid->setText(QString::number(Index));
}

void frmMain::mmopenskn_Click() { OpenSkinFile(); }

void frmMain::mnulocalfolder_Click() {
  Textfo->setText(ui::AskForFile(this, {.kind = ui::FileQuestion::Kind::Folder,
                                        .title = QStringLiteral("请选择本地flash存储路径："),
                                        .start = File1->Path()}));
  // From here a step that fails is passed over: a folder that cannot be
  // listed (or none) leaves the list as it was, and that is what is kept.
  File1->setPath(Textfo->text());
  const cIniFile ini = settingsFile();
  ini.WriteFile(QStringLiteral("local"), QStringLiteral("localfolder"), File1->Path());
}

void frmMain::Command2_Click() { mnulocalfolder_Click(); }
void frmMain::Command3_Click() { File1->Refresh(); }
void frmMain::Command4_Click() { mnuOpenlocalfolder_Click(); }

void frmMain::mnuOpenlocalfolder_Click() {
  // The folder goes to the file manager as one argument, whatever its name.
  ui::OpenOnDesktop(QUrl::fromLocalFile(File1->Path()));
}

void frmMain::File1_Click() {
  const QString name = File1->FileName();
  if (name.isEmpty()) return;
  OpenMovie(QDir(File1->Path()).filePath(name));
}

void frmMain::onEnter(QWidget* list, std::function<void()> action) {
  // Enter on an entry plays it, for keyboard users. (Not the lists'
  // "activated": a double-click gives it after the click has played.)
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(key, list);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  }
}

void frmMain::TabStrip1_Click() {
  const QString key = TabStrip1->selectedKey();
  const cIniFile ini = settingsFile();
  ini.WriteFile(QStringLiteral("setting"), QStringLiteral("seltab"), key);
  if (key == QLatin1String("local")) {
    Framepal->hide();
    Framelocal->show();
    File1->Refresh();
  } else if (key == QLatin1String("search")) {
    adoptSearchPage();
    Framepal->show();
    Framelocal->hide();
  }
}

void frmMain::OpenSkinFile() {
  const QString path = ShowOpenSkinDialog();
  if (path.isEmpty()) return;
  if (Skn.LoadSkinFile(path)) Skn.ApplySkinToWindow(this);
}

QString frmMain::ShowOpenSkinDialog() {
  return ui::AskForFile(this, {.kind = ui::FileQuestion::Kind::Open,
                               .title = QStringLiteral("Open Skin"),
                               .filter = QStringLiteral("Skin files (*.skn)|*.skn"),
                               .defaultSuffix = QStringLiteral("skn")});
}

void frmMain::mnuHelpAbout_Click() {
  if (!frmAbout) {
    const std::optional<int16_t> index = settings::ToInteger16(Textssknid->text());
    frmAbout = new ui::frmAbout(windowIcon(), index ? skinItemPath(*index) : QString());
    trackWindow(frmAbout);
  }
  frmAbout->show();
  frmAbout->raise();
  frmAbout->activateWindow();
}

QString frmMain::RemoteWelcomeAddress() const {
  return QStringLiteral("http://") + endpoints_.welcomeHost + QStringLiteral("/flash/wel.htm");
}

void frmMain::Timer1_Timer() {
  WebBrowser1->Navigate(RemoteWelcomeAddress(), QStringLiteral("aaa"));
  Timer1.stop();
}

int frmMain::lvListViewViewMode() const {
  return lvListView->viewMode() == QListView::IconMode ? 0 : 2;
}

void frmMain::onMenu(const QString& name, int index) {
  if (name == QLatin1String("mmskn")) {
    mmskn_Click(index);
    return;
  }
  // The command of each menu item (the switched-off "设置背景色" has none).
  using Command = void (*)(frmMain&);
  static const QHash<QString, Command> commands = {
      {QStringLiteral("mnuFileOpen"), [](frmMain& w) { w.mnuFileOpen_Click(); }},
      {QStringLiteral("mnuFileSave"), [](frmMain& w) { w.mnuFileSave_Click(); }},
      {QStringLiteral("mnuFileClose"), [](frmMain& w) { w.mnuFileClose_Click(); }},
      {QStringLiteral("mmexit"), [](frmMain& w) { w.mmexit_Click(); }},
      {QStringLiteral("mm1b"), [](frmMain& w) { w.mm1b_Click(); }},
      {QStringLiteral("mmshowall"), [](frmMain& w) { w.mmshowall_Click(); }},
      {QStringLiteral("mmzoomout"), [](frmMain& w) { w.mmzoomout_Click(); }},
      {QStringLiteral("munZoomin"), [](frmMain& w) { w.munZoomin_Click(); }},
      {QStringLiteral("mnufull"), [](frmMain& w) { w.mnufull_Click(); }},
      {QStringLiteral("mmopenskn"), [](frmMain& w) { w.mmopenskn_Click(); }},
      {QStringLiteral("mnulocalfolder"), [](frmMain& w) { w.mnulocalfolder_Click(); }},
      {QStringLiteral("mnuOpenlocalfolder"), [](frmMain& w) { w.mnuOpenlocalfolder_Click(); }},
      {QStringLiteral("mnuHelpAbout"), [](frmMain& w) { w.mnuHelpAbout_Click(); }},
      {QStringLiteral("mnuplay"), [](frmMain& w) { w.transport->mnuplay_Click(); }},
      {QStringLiteral("mmstop"), [](frmMain& w) { w.transport->mmstop_Click(); }},
      {QStringLiteral("mmrewind"), [](frmMain& w) { w.transport->mmrewind_Click(); }},
  };
  if (const Command command = commands.value(name)) command(*this);
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  if (key == QStringLiteral("打开")) {
    mnuFileOpen_Click();
  } else if (key == QStringLiteral("保存")) {
    mnuFileSave_Click();
  }
}

void frmMain::OpenMovie(const QString& address) { sf1->setMovie(address); }

void frmMain::mnuFileOpen_Click() {
  if (!Formopen) {
    Formopen = new playback::Formopen([this](const QString& address) { OpenMovie(address); }, this);
    trackWindow(Formopen);
  }
  Formopen->exec();
}

void frmMain::mnuFileClose_Click() { OpenMovie(QStringLiteral("null.swf")); }

void frmMain::mnuFileSave_Click() {
  const QString movie = sf1->Movie();
  if (movie.isEmpty()) return;
  const QString chosen =
      ui::AskForFile(this, {.kind = ui::FileQuestion::Kind::Save,
                            .title = QStringLiteral("保存"),
                            .filter = ui::kMovieFileFilter,
                            .start = savedName_});
  if (chosen.isEmpty()) return;
  savedName_ = chosen;
  saveMovieTo(chosen);
}

void frmMain::saveMovieTo(const QString& path) {
  // The bytes come from where the player took them: a relative name is
  // looked up the way the player looks it up.
  const QString movie = sf1->Movie();
  const playback::MovieSource source =
      playback::ResolveMovieAddress(movie, QDir::currentPath(), settings::ApplicationFolder());
  const QString from = source.kind == playback::MovieSource::Kind::File ? source.path : movie;

  QProgressDialog progress(QStringLiteral("正在保存影片…"), QStringLiteral("取消"), 0, 0, this);
  progress.setObjectName(QStringLiteral("saveProgress"));
  progress.setWindowTitle(ui::kAppTitle);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kSaveProgressDelayMs);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setValue(0);  // starts its clock: it shows itself if the save takes long
  // Whether it worked is not reported: a failed save leaves the old file.
  library::DownloadFile(from, path, [&](qint64 received, qint64 total) {
    if (total > 0) {  // in thousandths; without a size it shows it is busy
      progress.setMaximum(1000);
      progress.setValue(static_cast<int>(std::min<qint64>(received * 1000 / total, 1000)));
    }
    return !progress.wasCanceled();
  });
}

void frmMain::mm1b_Click() { sf1->setScaleMode(playback::StageView::kNoScale); }
void frmMain::mmshowall_Click() { sf1->setScaleMode(playback::StageView::kShowAll); }
void frmMain::mmzoomout_Click() { sf1->Zoom(200); }
void frmMain::munZoomin_Click() { sf1->Zoom(40); }

void frmMain::mnufull_Click() {
  if (!Formfull) {
    Formfull = new playback::Formfull();
    trackWindow(Formfull);
  }
  Formfull->showOn(screen());
  // The movie's bytes are handed over, not read or fetched again.
  Formfull->sf1->setMovieFrom(*sf1);
  Formfull->sf1->GotoFrame(sf1->CurrentFrame());
  Formfull->sf1->Play();
  sf1->Stop();
}

void frmMain::addKeyboardShortcuts() {
  // As in other desktop players: F11 for full screen, F10 into the menus
  // (Alt alone does it too, through the menu bar itself).
  connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this, &frmMain::mnufull_Click);
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, [this] {
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty()) menuBar()->setActiveAction(menus.first());
  });
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() && !app::DroppedMovieAddress(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
  const QString address = event->mimeData() ? app::DroppedMovieAddress(*event->mimeData()) : QString();
  if (address.isEmpty()) return;
  event->acceptProposedAction();
  OpenMovie(address);
}

void frmMain::mmexit_Click() {
  close();
  if (Formfull) Formfull->close();
}

void frmMain::trackWindow(QWidget* window) {
  openedWindows_.removeAll(nullptr);
  if (window && !openedWindows_.contains(window)) openedWindows_.append(window);
}

void frmMain::closeEvent(QCloseEvent* event) {
  // Every other window of the program goes with the main window, hidden ones
  // too, the last opened first.
  for (auto it = openedWindows_.crbegin(); it != openedWindows_.crend(); ++it) {
    if (*it) (*it)->close();
  }
  if (!isMinimized()) {
    const QRect frame = frameGeometry();
    const QString section = QStringLiteral("Settings");
    settings::SaveSetting(section, QStringLiteral("MainLeft"), QString::number(app::PixelsToTwips(frame.x())));
    settings::SaveSetting(section, QStringLiteral("MainTop"), QString::number(app::PixelsToTwips(frame.y())));
    settings::SaveSetting(section, QStringLiteral("MainWidth"), QString::number(app::PixelsToTwips(frame.width())));
    settings::SaveSetting(section, QStringLiteral("MainHeight"), QString::number(app::PixelsToTwips(frame.height())));
  }
  settings::SaveSetting(QStringLiteral("Settings"), QStringLiteral("ViewMode"), QString::number(lvListViewViewMode()));
  event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Never narrower than the minimum; a minimised window cannot be resized.
  const int minimum = app::TwipsToPixels(app::kMinimumOuterWidthTwips);
  if (!isMinimized() && frameGeometry().width() < minimum) {
    resize(minimum - (frameGeometry().width() - width()), height());
  }
}
