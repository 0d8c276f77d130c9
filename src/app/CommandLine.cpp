/*
 * Joins every argument after the program name with single blanks, each decoded from the local
 * encoding.
 */
#include "app/CommandLine.h"

#include <QStringList>

namespace app {

QString CommandLineText(int argc, const char* const* argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  return args.join(QLatin1Char(' '));
}

}  // namespace app
