#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/frmMain.h"

int main(int argc, char** argv) {
  // The whole argument text is the movie: taken before Qt could read any of it.
  const QString commandLine = app::CommandLineText(argc, argv);
  const auto application = app::CreateApplication(argv[0]);
  frmMain window(commandLine);
  window.show();
  return application->exec();
}
