/*
 * Writes the per-user desktop entry and the mimeapps.list default that let the desktop open .swf
 * files with this program. RegisterFileType drives the rest: SwfMimeTypes gives the types, and
 * DesktopEntryText builds the entry, its Exec line coming from DesktopExecProgram and
 * DesktopExecArgument and then being escaped as a string. MimeAppsWithDefault edits the list line
 * by line through splitLines, keeping each line's own ending. Both files go through
 * writeIfChanged, which compares against the current bytes first, and the desktop database tool
 * runs only when the entry itself was rewritten.
 */
#include "app/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "settings/ApplicationFolder.h"

namespace app {
namespace {

constexpr const char* kFlashAlias = "application/x-shockwave-flash";
constexpr const char* kDefaultSection = "[Default Applications]";

// Escapes a desktop entry value of type string.
QString escapeStringValue(const QString& value) {
  QString out;
  for (QChar c : value) {
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\r': out += QLatin1String("\\r"); break;
      default: out += c;
    }
  }
  return out;
}

std::optional<QByteArray> readFile(const QString& path) {
  QFile file(path);
  // A missing path, a directory or an unreadable file all give nullopt, which RegisterFileType
  // tells apart from an empty file.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Writes `content` unless the file already holds it. Returns whether it wrote.
bool writeIfChanged(const QString& path, const QByteArray& content) {
  // Comparing nullopt with a byte array is false, so a file that cannot be read is always written.
  if (readFile(path) == content) return false;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old content in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
  return file.commit();
}

struct SplitLine {
  QByteArray content;  // without the line break
  QByteArray ending;   // "\n", "\r\n" or "" for a last line without one
};

QList<SplitLine> splitLines(const QByteArray& text) {
  QList<SplitLine> lines;
  qsizetype pos = 0;
  // Text ending in a newline yields no empty last line, so joining every content and ending
  // rebuilds the input exactly.
  while (pos < text.size()) {
    const qsizetype nl = text.indexOf('\n', pos);
    const qsizetype end = nl < 0 ? text.size() : nl;
    // Only "\n" splits lines and a lone "\r" stays in the content; for example, "a\r\nb" gives
    // {"a", "\r\n"} and {"b", ""}.
    SplitLine line{text.mid(pos, end - pos), nl < 0 ? QByteArray() : QByteArray("\n")};
    if (line.content.endsWith('\r')) {
      line.content.chop(1);
      line.ending.prepend('\r');
    }
    lines.append(line);
    pos = nl < 0 ? text.size() : nl + 1;
  }
  return lines;
}

}  // namespace

QStringList SwfMimeTypes() {
  QString type = QMimeDatabase().mimeTypeForFile(QStringLiteral("movie.swf"), QMimeDatabase::MatchExtension).name();
  // When the MIME database gives no type for .swf, or only generic octet-stream,
  // application/vnd.adobe.flash.movie is used.
  if (type.isEmpty() || type == QLatin1String("application/octet-stream")) {
    type = QStringLiteral("application/vnd.adobe.flash.movie");
  }
  QStringList types{type};
  // The alias is appended only when it differs, so it never appears twice.
  if (type != QLatin1String(kFlashAlias)) types.append(QLatin1String(kFlashAlias));
  return types;
}

QString DesktopExecArgument(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString arg = argument;
  // A percent sign is doubled before quoting so that a literal % survives the Exec key's field
  // codes.
  arg.replace(QLatin1Char('%'), QLatin1String("%%"));
  // An empty argument is always quoted as "". For example, /opt/my app becomes "/opt/my app", and
  // a$b becomes "a\$b".
  bool needsQuotes = arg.isEmpty();
  for (QChar c : arg) needsQuotes = needsQuotes || reserved.contains(c);
  if (!needsQuotes) return arg;
  QString quoted = QStringLiteral("\"");
  for (QChar c : arg) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  return quoted + QLatin1Char('"');
}

QString DesktopExecProgram(const QString& executable) {
  const QString program = DesktopExecArgument(executable);
  if (!executable.contains(QLatin1Char('%'))) return program;
  // For example, /x/50%/tevora gives /bin/sh -c "exec \"\$0\" \"\$@\"" /x/50%%/tevora. sh takes
  // the program as $0 and execs it with the file as $@.
  return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                     DesktopExecArgument(QStringLiteral("exec \"$0\" \"$@\"")), program}
      .join(QLatin1Char(' '));
}

QString DesktopEntryText(const QString& executable, const QString& iconPath, const QStringList& mimeTypes) {
  QString text = QStringLiteral(
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tevoraflash播放器\n"
      "GenericName=Flash Movie Player\n"
      "GenericName[zh_CN]=Flash 播放器\n"
      "Comment=Play Flash movies (SWF)\n"
      "Comment[zh_CN]=播放 Flash 影片 (SWF)\n");
  // The %f code stands for one local file path. The whole line is then escaped as a string value,
  // so a quoted a$b ends up as "a\\$b".
  text += QLatin1String("Exec=") + escapeStringValue(DesktopExecProgram(executable) + QLatin1String(" %f")) +
          QLatin1Char('\n');
  text += QLatin1String("Icon=") + escapeStringValue(iconPath) + QLatin1Char('\n');
  text += QLatin1String("Terminal=false\n");
  text += QLatin1String("StartupWMClass=tevora\n");
  // Every type is followed by a semicolon, so two types give MimeType=a;b;.
  text += QLatin1String("MimeType=") + mimeTypes.join(QLatin1Char(';')) + QLatin1String(";\n");
  text += QLatin1String("Categories=AudioVideo;Video;Player;\n");
  return text;
}

QByteArray MimeAppsWithDefault(const QByteArray& current, const QString& desktopId, const QStringList& mimeTypes) {
  const QByteArray id = desktopId.toUtf8();
  QList<SplitLine> lines = splitLines(current);

  // Only the first [Default Applications] header counts, and blanks around it are ignored.
  qsizetype sectionStart = -1;
  for (qsizetype i = 0; i < lines.size() && sectionStart < 0; ++i) {
    if (lines[i].content.trimmed() == kDefaultSection) sectionStart = i;
  }
  // When there is no such section, it is appended after a blank line, and a newline is first added
  // if the text's last line lacked one.
  if (sectionStart < 0) {
    QByteArray out = current;
    if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
    if (!out.isEmpty()) out += '\n';
    out += QByteArray(kDefaultSection) + '\n';
    for (const QString& type : mimeTypes) out += type.toUtf8() + '=' + id + ";\n";
    return out;
  }

  QList<QString> missing = mimeTypes;
  // lastEntry marks the section's last line that is neither blank nor a comment, after which
  // missing types are inserted. It starts at the header when the section has no entries.
  qsizetype lastEntry = sectionStart;
  for (qsizetype i = sectionStart + 1; i < lines.size(); ++i) {
    const QByteArray trimmed = lines[i].content.trimmed();
    if (trimmed.startsWith('[')) break;
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
    lastEntry = i;
    const qsizetype eq = trimmed.indexOf('=');
    // A line without '=' still moves the insertion point, but it is not edited.
    if (eq < 0) continue;
    const QString key = QString::fromUtf8(trimmed.left(eq).trimmed());
    // Keys are compared exactly as written, so a type listed on two lines is rewritten on both.
    if (!mimeTypes.contains(key)) continue;
    missing.removeAll(key);
    const QList<QByteArray> listed = trimmed.mid(eq + 1).split(';');
    // Leaving this line untouched keeps its bytes, so an already-right list compares equal and is
    // not rewritten.
    if (listed.first().trimmed() == id) continue;  // already the default
    // The id goes first, then the other names in their order, dropping empty parts and any repeat
    // of the id; a=x;tevora.desktop; becomes a=tevora.desktop;x;.
    QList<QByteArray> ids{id};
    for (const QByteArray& part : listed) {
      const QByteArray name = part.trimmed();
      if (!name.isEmpty() && name != id) ids.append(name);
    }
    lines[i].content = key.toUtf8() + '=' + ids.join(';') + ';';
  }

  if (!missing.isEmpty()) {
    // New lines follow the file's own line breaks.
    if (lines[lastEntry].ending.isEmpty()) lines[lastEntry].ending = "\n";
    const QByteArray ending = lines[lastEntry].ending;
    QList<SplitLine> added;
    for (const QString& type : missing) added.append({type.toUtf8() + '=' + id + ';', ending});
    // The new lines go in order right after lastEntry, ahead of any blank lines or comments that
    // close the section.
    for (qsizetype k = 0; k < added.size(); ++k) lines.insert(lastEntry + 1 + k, added[k]);
  }

  QByteArray out;
  out.reserve(current.size() + 256);
  for (const SplitLine& line : lines) out += line.content + line.ending;
  return out;
}

void RegisterFileType() {
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // With no writable data or config folder, nothing at all is done.
  if (dataHome.isEmpty() || configHome.isEmpty()) return;

  const QStringList types = SwfMimeTypes();
  const QString applications = dataHome + QLatin1String("/applications");
  const QString entry = DesktopEntryText(settings::InApplicationFolder(QStringLiteral("tevora")),
                                         settings::InApplicationFolder(QStringLiteral("tevora.png")), types);
  const bool entryChanged =
      writeIfChanged(applications + QLatin1Char('/') + QLatin1String(kDesktopFileId), entry.toUtf8());

  // A list that exists but cannot be read is left alone rather than replaced.
  const QString mimeapps = configHome + QLatin1String("/mimeapps.list");
  const std::optional<QByteArray> current = readFile(mimeapps);
  // A list that does not exist is created holding only the default section.
  if (current || !QFileInfo::exists(mimeapps)) {
    writeIfChanged(mimeapps, MimeAppsWithDefault(current.value_or(QByteArray()),
                                                 QLatin1String(kDesktopFileId), types));
  }

  // The tool refreshes the applications folder's MIME cache. It runs detached and is not waited
  // for, and it is skipped when not installed.
  if (entryChanged) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!tool.isEmpty()) QProcess::startDetached(tool, {QStringLiteral("-q"), applications});
  }
}

}  // namespace app
