#include "settings/cIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#include "settings/AnsiCodec.h"
#include "settings/IniText.h"

namespace {

// A settings file beyond this is not ours to parse or rewrite.
constexpr qint64 kMaxFileBytes = 16 << 20;

// The whole file, or nothing when it is missing or is not a readable,
// regular file of sane size (a directory or a pipe must not block a read).
std::optional<QByteArray> readRegularFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) return std::nullopt;
  return bytes;
}

// What a read returns for stored bytes: at most the buffer less its NUL, an
// incomplete last character dropped.
QString decodeBufferValue(QByteArray value) {
  value.truncate(cIniFile::kReadBufferBytes - 1);
  return settings::fromAnsi(value);
}

}  // namespace

QString cIniFile::BuildPath(QString first, QString rest) {
  while (first.endsWith(QLatin1Char('/'))) first.chop(1);
  while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
  return first + QLatin1Char('/') + rest;
}

void cIniFile::CreateIni(const QString& strDrv, const QString& strDir) {
  path_ = BuildPath(strDrv, strDir);
}

QString cIniFile::GetFile(const QString& strSection, const QString& strKey) const {
  QByteArray value;
  if (const auto text = readRegularFile(path_)) {
    if (auto found = settings::IniText::find(*text, settings::toAnsi(strSection),
                                             settings::toAnsi(strKey))) {
      value = std::move(*found);
    }
  }
  QString result = decodeBufferValue(value);
  result.append(QChar(0));
  const qsizetype used = std::min<qsizetype>(value.size(), kReadBufferBytes - 1);
  result.append(QString(kReadBufferBytes - 1 - used, QLatin1Char(' ')));
  return result;
}

QString cIniFile::GetValue(const QString& strSection, const QString& strKey) const {
  const QString buffer = GetFile(strSection, strKey);
  return buffer.left(buffer.indexOf(QChar(0)));
}

QStringList cIniFile::GetValues(const QString& strSection, const QStringList& strKeys) const {
  QHash<QByteArray, QByteArray> values;
  if (const auto text = readRegularFile(path_)) {
    values = settings::IniText::sectionValues(*text, settings::toAnsi(strSection));
  }
  QStringList result;
  result.reserve(strKeys.size());
  for (const QString& key : strKeys) {
    const QString value = decodeBufferValue(values.value(settings::IniText::foldName(settings::toAnsi(key))));
    result.append(value.left(value.indexOf(QChar(0))));
  }
  return result;
}

void cIniFile::WriteFile(const QString& strSection, const QString& strKey,
                         const QString& strValue) const {
  if (path_.isEmpty()) return;
  // Write through a link to the file it names, so the link survives.
  QFileInfo info(path_);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path_;
  info = QFileInfo(target);

  QByteArray current;
  if (info.exists()) {
    // Never replace what is not a file of ours, nor a file that may not be written.
    if (!info.isFile() || !info.isWritable()) return;
    const auto text = readRegularFile(target);
    if (!text) return;
    current = *text;
  }
  const QByteArray updated = settings::IniText::withValue(
      current, settings::toAnsi(strSection), settings::toAnsi(strKey), settings::toAnsi(strValue));
  if (info.exists() && updated == current) return;

  // Unbuffered, so that a failing write (a full disk) is seen here and the
  // half-written temporary file is thrown away instead of committed. In a
  // folder that may not be written (an installation under /opt) there can
  // be no temporary file: a file that may be written is then written in
  // place.
  QSaveFile file(target);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
  if (file.write(updated) != updated.size()) {
    file.cancelWriting();
    return;
  }
  file.commit();
}
