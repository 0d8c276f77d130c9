#include "app/Application.h"

#include <QAccessible>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <thread>

#include "app/LibraryCode.h"
#include "ui/AppIcon.h"
#include "ui/SkinnedStyle.h"
#include "ui/UiFont.h"

namespace app {

void NameApplication() {
  // The name is the X11 window class, which desktops match against the
  // desktop entry's StartupWMClass: plain ASCII. No display name: Qt would
  // add one to every window's title ("打开 — ..."), and each window's title
  // is exactly its own.
  QCoreApplication::setApplicationName(QStringLiteral("tevora"));
  QGuiApplication::setApplicationDisplayName(QString());
  QCoreApplication::setApplicationVersion(QStringLiteral("1.1.1"));
}

namespace {

// Waits for the first paint of any widget, then runs its work once.
class AfterFirstPaintFilter : public QObject {
 public:
  AfterFirstPaintFilter(std::function<void()> work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // After the paint under way has reached the screen.
      QTimer::singleShot(0, QCoreApplication::instance(), std::move(work_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void AfterFirstPaint(std::function<void()> work) {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new AfterFirstPaintFilter(std::move(work), application));
}

void SetWindowIconAfterFirstPaint(const QIcon& icon) {
  AfterFirstPaint([icon] { QApplication::setWindowIcon(icon); });
}

void PrepareSharedDataInBackground() {
  // The list of installed fonts is read once per program, on first use,
  // into data every thread shares; the window's first text needs it. It is
  // safe to read from any thread. The global pool is waited for when the
  // application object goes.
  QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

std::unique_ptr<QApplication> CreateApplication(char* programName) {
  // QApplication keeps references to these for its whole life.
  static int argc = 1;
  static char* argv[] = {programName, nullptr};

  std::thread fonts([] {
    // First the code the main thread is about to run through (connecting to
    // the display, building and showing the window), while it is still in
    // the early part of that: it then meets no page fault there.
    MapLibraryCode({"libQt6Core", "libQt6Gui", "libQt6Widgets", "libQt6DBus", "libfreetype", "libharfbuzz",
                    "libfontconfig"});
    ui::LoadFontConfiguration();
  });
  auto application = std::make_unique<QApplication>(argc, argv);
  // Before the first control: a style set later polishes every control again.
  ui::SkinnedStyle::Installed();
  fonts.join();
  // The font list is read while the accessibility bridge connects to the
  // session bus, which mostly waits (with no bus address given, for a helper
  // process): the window's first text then finds it read.
  PrepareSharedDataInBackground();
  QAccessible::isActive();

  NameApplication();
  QGuiApplication::setDesktopFileName(QStringLiteral("tevora"));
  SetWindowIconAfterFirstPaint(ui::AppIcon());
  ui::PreferChineseUiFonts();
  return application;
}

}  // namespace app
