// Pictures of the main window in each of the skin items, with its "工具"
// menu open (it holds the switched-off item) and with its "界面" menu open
// (the check mark), of its search page and of the about box in each, for
// looking at. tools/skin-screenshots.sh runs it on a private X server.
//   skin-screenshots APP_FOLDER MOVIE OUT_FOLDER

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <cstdio>

#include "app/Application.h"
#include "app/TabStrip.h"
#include "app/frmMain.h"
#include "library/FileListBox.h"
#include "settings/ApplicationFolder.h"
#include "ui/frmAbout.h"

namespace {

// The window with one of its menus dropped down, in one picture.
QImage windowWithMenu(frmMain& w, QMenu* menu, QAction* menuAction) {
  menu->popup(w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(menuAction).bottomLeft()));
  QTest::qWait(150);
  QImage picture = w.grab().toImage();
  const QPoint at = w.mapFromGlobal(menu->pos());
  QPainter painter(&picture);
  painter.drawPixmap(at, menu->grab());
  painter.end();
  menu->hide();
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: skin-screenshots APP_FOLDER MOVIE OUT_FOLDER\n");
    return 2;
  }
  const auto application = app::CreateApplication(argv[0]);
  settings::SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[3]));
  QDir().mkpath(out.path());

  frmMain w(QString::fromLocal8Bit(argv[2]));
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  QMenu* tools = w.menus.menu(QStringLiteral("mnuTools"));
  QMenu* skins = w.menus.menu(QStringLiteral("mmskins"));
  int written = 0;
  for (int index = 1; index <= w.FileSKN->ListCount() && index <= 13; ++index) {
    w.mmskn_Click(index);
    w.File1->setFocus();  // shows the focus mark and a selected entry
    w.File1->setCurrentRow(0);
    QTest::qWait(300);
    const QString name = QStringLiteral("%1-%2").arg(index, 2, 10, QLatin1Char('0')).arg(w.Skn.skinName());
    windowWithMenu(w, tools, tools->menuAction()).save(out.filePath(name + QStringLiteral(".png")));
    windowWithMenu(w, skins, skins->menuAction()).save(out.filePath(name + QStringLiteral("-skins.png")));
    w.TabStrip1->setCurrentIndex(1);
    QTest::qWait(100);
    w.grab().save(out.filePath(name + QStringLiteral("-search.png")));
    w.TabStrip1->setCurrentIndex(0);
    w.mnuHelpAbout_Click();
    QTest::qWait(200);
    w.frmAbout->grab().save(out.filePath(name + QStringLiteral("-about.png")));
    w.frmAbout->close();
    QTest::qWait(50);
    ++written;
  }
  std::printf("%d skins pictured in %s\n", written, qPrintable(out.path()));
  return written == 13 ? 0 : 1;
}
