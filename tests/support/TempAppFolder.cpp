/*
 * Builds a temporary folder laid out as the program's application folder, with a skins folder, a
 * local welcome page and an endpoints.ini naming the welcome host. It points the program at this
 * folder until destruction, which clears the setting.
 */
#include "TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/ApplicationFolder.h"

TempAppFolder::TempAppFolder(const QString& welcomeHost) {
  QDir(dir_.path()).mkpath(QStringLiteral("skins"));
  write(QStringLiteral("wel.htm"), "<html><body><p id=w>local welcome page</p></body></html>");
  write(QStringLiteral("endpoints.ini"), "[welcome]\nhost=" + welcomeHost.toUtf8() + "\n");
  settings::SetApplicationFolder(dir_.path());
}

TempAppFolder::~TempAppFolder() { settings::SetApplicationFolder(QString()); }

void TempAppFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString path = dir_.filePath(name);
  // Parent folders are made first, so a name such as "skins/x" works. A file that cannot be opened
  // is skipped without any error.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray TempAppFolder::read(const QString& name) const {
  QFile f(dir_.filePath(name));
  // A missing or unreadable file reads as empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
