// Starts like the program does and reports how long it took from the given
// start time (taken by the caller just before starting it) until its first
// window was on screen, in microseconds, then the main thread's processor
// time until then (less disturbed by a busy machine than the wall time);
// then it leaves at once, so that tearing down is not counted. Built twice: with PROBE_TEVORA the real main
// window (start-up included), without it an empty QMainWindow, the bare Qt
// baseline.
//   startup_probe_tevora START_NS APP_FOLDER      startup_probe_bare START_NS

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#ifdef PROBE_TEVORA
#include "app/Application.h"
#include "app/frmMain.h"
#include "settings/ApplicationFolder.h"
#endif

namespace {

long long startNs = 0;

class FirstExpose : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      timespec now{}, cpu{};
      clock_gettime(CLOCK_REALTIME, &now);
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
      std::printf("%lld %lld\n", (now.tv_sec * 1'000'000'000LL + now.tv_nsec - startNs) / 1000,
                  (cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec) / 1000);
      std::fflush(stdout);
      _exit(0);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  startNs = std::atoll(argv[1]);
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QMainWindow> window;
#ifdef PROBE_TEVORA
  application = app::CreateApplication(argv[0]);
  if (argc > 2) settings::SetApplicationFolder(QString::fromLocal8Bit(argv[2]));
  window = std::make_unique<frmMain>(QString());
#else
  int qtArgc = 1;
  application = std::make_unique<QApplication>(qtArgc, argv);
  window = std::make_unique<QMainWindow>();
#endif
  FirstExpose watcher;
  window->winId();  // make the native window now, to watch it
  window->windowHandle()->installEventFilter(&watcher);
  window->show();
  return application->exec();
}
