// Runs GoogleTest inside a QApplication on the offscreen platform, with HOME
// and the XDG folders pointed at a private temporary folder, so no test ever
// touches a real home or needs a display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "library/WebAccess.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray root = home.path().toLocal8Bit();
  setenv("HOME", root.constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
  setenv("XDG_RUNTIME_DIR", root.constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);

  // The build's web module, which the player finds beside itself.
  library::SetWebModuleFolder(QStringLiteral(TEVORA_APP_DIR));

  ::testing::InitGoogleTest(&argc, argv);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return RUN_ALL_TESTS();
}
