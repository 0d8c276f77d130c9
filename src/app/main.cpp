#include <QApplication>

#include "app/CommandLine.h"
#include "app/FontWarmUp.h"
#include "app/frmMain.h"
#include "ui/AppIcon.h"
#include "ui/UiFont.h"

int main(int argc, char** argv) {
  // The whole argument text is the movie: taken before Qt could read any of
  // it as its own options, and Qt is given none.
  const QString commandLine = app::CommandLineText(argc, argv);
  app::FontWarmUp fonts;
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  fonts.finish();
  QApplication::setApplicationName(QStringLiteral("Tevoraflash播放器"));
  QApplication::setApplicationVersion(QStringLiteral("1.1.1"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tevora"));
  QApplication::setWindowIcon(ui::AppIcon());
  ui::PreferChineseUiFonts();

  frmMain window(commandLine);
  window.show();
  return application.exec();
}
