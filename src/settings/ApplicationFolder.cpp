/*
 * Gives the program folder: a folder set by SetApplicationFolder wins, otherwise the executable's
 * directory. File names are joined onto it.
 */
#include "settings/ApplicationFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace settings {
namespace {

QString& overrideFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString ApplicationFolder() {
  if (!overrideFolder().isEmpty()) return overrideFolder();
  return QCoreApplication::applicationDirPath();
}

void SetApplicationFolder(const QString& folder) {
  QString clean = QDir::cleanPath(folder);
  // An empty argument clears the override; other folders are stored cleaned, so "/tmp/x/" is kept
  // as "/tmp/x".
  overrideFolder() = folder.isEmpty() ? QString() : clean;
}

QString InApplicationFolder(const QString& name) {
  const QString folder = ApplicationFolder();
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString SettingsFilePath() { return InApplicationFolder(QStringLiteral("setting.ini")); }

}  // namespace settings
