// From the full-screen command to the movie's current frame painted on the
// full-screen window, on a real display (bench/fullscreen.sh runs it on a
// private X server). The first entry (which makes the window) and the later
// ones are reported apart. The limit is 100 ms.
//   fullscreen_latency APP_FOLDER MOVIE [RUNS]

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"

#include "app/Application.h"
#include "app/frmMain.h"
#include "playback/FlashPlayer.h"
#include "settings/ApplicationFolder.h"

namespace {

// Paints the full-screen player itself when its paint event comes, so the
// moment the painting ended is known.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  int frame = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || watched->objectName() != QLatin1String("sf1")) return false;
    auto* player = qobject_cast<FlashPlayer*>(watched);
    if (!player || player->window()->objectName() != QLatin1String("Formfull") || !player->hasMovie()) return false;
    static_cast<QObject*>(player)->event(event);
    if (!painted) frame = player->CurrentFrame();
    painted = true;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const auto application = app::CreateApplication(argv[0]);
  settings::SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  frmMain w(QString::fromLocal8Bit(argv[2]));
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  PaintWatch watch;
  application->installEventFilter(&watch);

  std::vector<double> times;
  int frameMisses = 0;
  for (int i = 0; i <= runs; ++i) {
    w.sf1->Play();
    QTest::qWait(300);  // the main player plays on a while
    watch.painted = false;
    const int frameAtCommand = w.sf1->CurrentFrame();
    QElapsedTimer clock;
    clock.start();
    w.mnufull_Click();
    while (!watch.painted && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    times.push_back(clock.nsecsElapsed() / 1e6);
    // The frame shown first is the main player's, or the one after if the
    // full-screen player ticked before its first paint.
    if (!watch.painted || watch.frame < frameAtCommand || watch.frame > frameAtCommand + 1) ++frameMisses;
    w.Formfull->Command1->click();
    QTest::qWait(100);
  }
  const double first = times.front();
  times.erase(times.begin());
  const double typical = median(times), slowest = *std::max_element(times.begin(), times.end());
  std::printf("full screen, command to the first painted frame (%s, %d runs): first %.1f ms, then median %.1f ms, "
              "slowest %.1f ms; frames other than the main player's: %d\n",
              qPrintable(QGuiApplication::platformName()), runs, first, typical, slowest, frameMisses);
  std::printf("limit 100 ms -> first %.2f, median %.2f, slowest %.2f of the limit\n", first / 100, typical / 100,
              slowest / 100);
  return frameMisses == 0 ? 0 : 1;
}
