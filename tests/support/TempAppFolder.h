#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary application folder with the files the program expects beside
// its executable; the program is pointed at it for the test's lifetime.
class TempAppFolder {
 public:
  // `welcomeHost` goes into endpoints.ini (a test server's "127.0.0.1:port").
  explicit TempAppFolder(const QString& welcomeHost = QStringLiteral("127.0.0.1:9"));
  ~TempAppFolder();

  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  void write(const QString& name, const QByteArray& bytes) const;
  QByteArray read(const QString& name) const;

 private:
  QTemporaryDir dir_;
};
