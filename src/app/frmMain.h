#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "library/WebTransfer.h"
#include "playback/Formfull.h"
#include "playback/Formopen.h"
#include "settings/Endpoints.h"
#include "ui/MenuTree.h"
#include "ui/Skn.h"
#include "ui/frmAbout.h"

class FileListBox;
namespace app {
struct ControlDesign;
}
namespace library {
class MovieSearch;
}
class FlashPlayer;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QScrollBar;
class TabStrip;
class ToolStrip;
class Transport;
class WelcomeBrowser;

// The main window. Its controls carry the program's state (the movie is the
// player's, the local folder is the file list's), so they are public: the
// other windows of the program read and set them directly.
class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window and runs start-up; `commandLine` is opened as the movie.
  explicit frmMain(const QString& commandLine, QWidget* parent = nullptr);
  ~frmMain() override;

  // Controls, by their design names (places and tab order in WindowDesign.cpp).
  ToolStrip* tbToolBar = nullptr;
  QFrame* Framectrl = nullptr;
  TabStrip* TabStrip1 = nullptr;
  QFrame* Framepal = nullptr;
  QListWidget* ListView1 = nullptr;
  QPushButton* Command1 = nullptr;
  QLineEdit* Textssknid = nullptr;
  QListView* lvListView = nullptr;
  QFrame* Framelocal = nullptr;
  FileListBox* File1 = nullptr;
  QPushButton* Command2 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLineEdit* Textfo = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QLabel* Label2 = nullptr;
  WelcomeBrowser* WebBrowser1 = nullptr;
  QPushButton* Command5 = nullptr;
  FileListBox* FileSKN = nullptr;
  ToolStrip* Toolbarctl = nullptr;
  QScrollBar* HScrollctl = nullptr;
  QLabel* SkinLabel1 = nullptr;
  QLineEdit* Texturl = nullptr;
  FlashPlayer* sf1 = nullptr;

  // Fires once, about 5 s after start-up, to show the remote welcome page.
  QTimer Timer1;
  Transport* transport = nullptr;
  ui::MenuTree menus;
  // The open-location dialog and the full-screen window, once made.
  QPointer<playback::Formopen> Formopen;
  QPointer<playback::Formfull> Formfull;
  // The about box while it is open.
  QPointer<ui::frmAbout> frmAbout;
  // The main window's skin component.
  ui::Skn Skn;

  // The view-mode number of lvListView (0 icons, 1 small icons, 2 list, 3 report).
  int lvListViewViewMode() const;
  // The remote welcome page's address.
  QString RemoteWelcomeAddress() const;

  // The program's other windows register here when they are made, so that
  // shutdown closes them, last opened first.
  void trackWindow(QWidget* window);

  // The one way a movie gets into the main player: the address unchanged.
  void OpenMovie(const QString& address);

  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuFileClose_Click();
  void mmexit_Click();
  void tbToolBar_ButtonClick(const QString& key);

  void mm1b_Click();
  void mmshowall_Click();
  void mmzoomout_Click();
  void munZoomin_Click();
  void mnufull_Click();

  // The local movie folder: chosen with the desktop's folder dialog (kept
  // in the settings as the list shows it), re-read, opened in the file
  // manager; a click on an entry plays it.
  void mnulocalfolder_Click();
  void Command2_Click();
  void Command3_Click();
  void mnuOpenlocalfolder_Click();
  void Command4_Click();
  void File1_Click();
  // Records the tab chosen, then shows its page and hides the other.
  void TabStrip1_Click();

  // The online search: "搜" (and Enter in the keyword box) searches, "取消"
  // stops a search, "百度" opens the web search, a click on a result plays it.
  void Command1_Click();
  void Command5_Click();
  void ListView1_ItemClick(QListWidgetItem* item);
  // Shown in the search page while a search runs.
  QProgressBar* searchProgress = nullptr;
  QPushButton* searchCancel = nullptr;

  // Skin item Index (1 to 13) dresses the window in listing entry Index - 1
  // of the skins folder, marks the item and is saved. A file that cannot be
  // used leaves the window, the mark and the saved choice as they were.
  void mmskn_Click(int Index);
  void mmopenskn_Click();
  // Any skin file, for this session's look only.
  void OpenSkinFile();
  QString ShowOpenSkinDialog();
  void mnuHelpAbout_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createControls();
  void applyDesign();
  void buildMenus();
  void centreOnScreen();
  void Form_Load(const QString& commandLine);
  void PlaceSidePanels();
  // Moves the search page into the client area, where the skin dresses it,
  // and makes its keyword box a field.
  void adoptSearchPage();
  void RestoreSkin();
  // Puts the check mark on skin item `index` alone (none for 0).
  void markSkinItem(int index);
  // The skin file of skin item `index`, "" when the listing has none.
  QString skinItemPath(int index) const;
  void Timer1_Timer();
  void onMenu(const QString& name, int index);
  void addKeyboardShortcuts();
  void createSearch();
  void createSearchPage();
  // Puts `control` where the design table says, if it names it.
  void placeByDesign(QWidget* control);
  // Links the made controls in the design's tab order.
  void applyTabOrder();
  // The controls of the design table made so far, in its order.
  std::vector<std::pair<const app::ControlDesign*, QWidget*>> designControls() const;
  void onEnter(QWidget* list, std::function<void()> action);
  // Saves the current movie to `path`, showing the progress of a long save.
  void saveMovieTo(const QString& path);

  settings::Endpoints endpoints_;
  QList<QPointer<QWidget>> openedWindows_;
  QString savedName_;  // the name chosen in the save dialog before
  QStringList keywords_;  // the keyword box's list, from the settings
  library::MovieSearch* search_ = nullptr;
  bool skinsListed_ = false;  // FileSKN lists the skins folder
};
