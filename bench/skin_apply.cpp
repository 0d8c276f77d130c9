// Applying a skin to the shown main window (reading its file included, as
// the skin menu does) against setting the same skin written as a style
// sheet with QWidget::setStyleSheet alone, on the menu bar and the client
// area. Both change the window
// from one skin to the other: before each timed step the window is put back
// in the other skin, untimed. The limit is 2 x.
//   skin_apply APP_FOLDER [RUNS]

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "SkinSheet.h"

#include "app/Application.h"
#include "app/frmMain.h"
#include "settings/ApplicationFolder.h"
#include "ui/SkinFile.h"
#include "ui/Skn.h"
#include <QMenuBar>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const auto application = app::CreateApplication(argv[0]);
  settings::SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  frmMain w{QString()};
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;

  const QString skins = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/skins/");
  const QString paths[2] = {skins + QStringLiteral("Paper.skn"), skins + QStringLiteral("galaxy.skn")};
  ui::Skn first, second;
  if (!first.LoadSkinFile(paths[0]) || !second.LoadSkinFile(paths[1])) {
    std::fprintf(stderr, "the skins folder has no Paper.skn or galaxy.skn\n");
    return 1;
  }
  // The same two skins as style sheets, and where they would be set.
  const QList<QWidget*> parts{w.menuBar(), w.centralWidget()};
  auto sheets = [&](const QString& path) {
    const std::optional<ui::Skin> skin = ui::ReadSkinFile(path);
    return QStringList{SkinStyleSheet(*skin, w.objectName(), SheetPart::MenuBar), SkinStyleSheet(*skin, w.objectName())};
  };
  const QStringList firstSheets = sheets(paths[0]);
  const QStringList secondSheets = sheets(paths[1]);

  auto timed = [&](auto&& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::processEvents();  // what the change leaves for later (polish, layout) counts too
    return clock.nsecsElapsed() / 1e6;
  };
  std::vector<double> ours, sheetOnly;
  ui::Skn skn;
  auto setSheets = [&](const QStringList& sheets) {
    for (qsizetype p = 0; p < parts.size(); ++p) parts[p]->setStyleSheet(sheets[p]);
  };
  for (int i = 0; i < runs; ++i) {
    const int to = i % 2;
    // Each step changes the window from the other skin to this one.
    setSheets({QString(), QString()});
    (to ? first : second).ApplySkinToWindow(&w);
    QCoreApplication::processEvents();
    ours.push_back(timed([&] {
      skn.LoadSkinFile(paths[to]);
      skn.ApplySkinToWindow(&w);
    }));
    setSheets(to ? firstSheets : secondSheets);
    QCoreApplication::processEvents();
    sheetOnly.push_back(timed([&] { setSheets(to ? secondSheets : firstSheets); }));
  }
  const double o = median(ours), b = median(sheetOnly);
  std::printf("applying a skin to the shown main window (%s, %d runs each, median): LoadSkinFile and "
              "ApplySkinToWindow %.2f ms, setStyleSheet alone %.2f ms\n",
              qPrintable(QGuiApplication::platformName()), runs, o, b);
  std::printf("ratio %.2f; limit 2 -> %.2f of the limit\n", o / b, o / b / 2);
  return 0;
}
