// Applying a skin to the shown main window (reading its file included, as
// the skin menu does) against setting the same style sheet text with
// QWidget::setStyleSheet alone on the same controls. Both change the window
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

#include "app/Application.h"
#include "app/frmMain.h"
#include "settings/ApplicationFolder.h"
#include "ui/Skn.h"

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
  // The sheets exactly as applied to this window, and where.
  const QList<QWidget*> parts = ui::Skn::PartsOf(&w);
  auto sheets = [&] {
    QStringList each;
    for (QWidget* part : parts) each.append(part->styleSheet());
    return each;
  };
  first.ApplySkinToWindow(&w);
  const QStringList firstSheets = sheets();
  second.ApplySkinToWindow(&w);
  const QStringList secondSheets = sheets();

  auto timed = [&](auto&& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::processEvents();  // what the change leaves for later (polish, layout) counts too
    return clock.nsecsElapsed() / 1e6;
  };
  std::vector<double> ours, sheetOnly;
  ui::Skn skn;
  for (int i = 0; i < runs; ++i) {
    const int to = i % 2;
    const ui::Skn& from = to ? first : second;
    from.ApplySkinToWindow(&w);
    QCoreApplication::processEvents();
    ours.push_back(timed([&] {
      skn.LoadSkinFile(paths[to]);
      skn.ApplySkinToWindow(&w);
    }));
    from.ApplySkinToWindow(&w);
    QCoreApplication::processEvents();
    sheetOnly.push_back(timed([&] {
      for (qsizetype p = 0; p < parts.size(); ++p) parts[p]->setStyleSheet((to ? secondSheets : firstSheets)[p]);
    }));
  }
  const double o = median(ours), b = median(sheetOnly);
  std::printf("applying a skin to the shown main window (%s, %d runs each, median): LoadSkinFile and "
              "ApplySkinToWindow %.2f ms, setStyleSheet alone %.2f ms\n",
              qPrintable(QGuiApplication::platformName()), runs, o, b);
  std::printf("ratio %.2f; limit 2 -> %.2f of the limit\n", o / b, o / b / 2);
  return 0;
}
