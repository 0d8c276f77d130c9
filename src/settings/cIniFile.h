#pragma once

#include <QString>
#include <QStringList>

// One settings (INI) file, read and written through its path on every call:
// nothing is cached and the file is never held open. Text in the file is in
// the Chinese ANSI code page (see AnsiCodec.h).
class cIniFile {
 public:
  // Bytes a read can return, as a buffer of the profile API gives them: the
  // value and its closing NUL. 4,096 rather than the 100 the program once
  // read with, which cut a folder path over 99 bytes (49 Chinese
  // characters) short, so that start-up showed a different folder or none.
  static constexpr int kReadBufferBytes = 4096;

  // Sets the path to `strDrv` and `strDir` joined by exactly one separator.
  void CreateIni(const QString& strDrv, const QString& strDir);

  // Sets `strKey` in `strSection` to `strValue`, creating the file, section or
  // key as needed and leaving every other line as it was. The file is
  // replaced atomically; a write that cannot be done is dropped silently and
  // the old file stays as it was.
  void WriteFile(const QString& strSection, const QString& strKey, const QString& strValue) const;

  // The value of `strKey` in `strSection` in the form of the read buffer: the
  // value (cut to the buffer less one byte), one NUL, then the rest of the
  // buffer's blanks. A missing file, section or key gives a text starting
  // with the NUL.
  QString GetFile(const QString& strSection, const QString& strKey) const;

  // What callers use of a read: the text of GetFile before its first NUL.
  QString GetValue(const QString& strSection, const QString& strKey) const;

  // GetValue for each of `strKeys`, reading the file once.
  QStringList GetValues(const QString& strSection, const QStringList& strKeys) const;

  QString INIFile() const { return path_; }
  void setINIFile(const QString& New_IniPath) { path_ = New_IniPath; }

 private:
  static QString BuildPath(QString first, QString rest);

  QString path_;
};
