/*
 * Tests how SWF files are tied to the program on the desktop. It covers the two MIME types, the
 * text of the .desktop entry (checked with desktop-file-validate and read back into arguments),
 * and the mimeapps.list edit that makes the program the default while other lines stay. It also
 * checks that registration in the test's own home rewrites nothing that is already right, and that
 * a real open through gio works in an XDG setup of its own. parseExec and execValue turn an
 * entry's Exec line back into the argument list a desktop would run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Fixtures.h"
#include "TempAppFolder.h"
#include "WaitFor.h"
#include "app/FileAssociation.h"

namespace {

// The order counts: SwfMimeTypes must return exactly this list, and the MimeType line and the
// mimeapps.list edits list the types in this order.
const QStringList kTypes{QStringLiteral("application/vnd.adobe.flash.movie"),
                         QStringLiteral("application/x-shockwave-flash")};

// Reads an Exec value back as a desktop would: string escapes first, then
// the quoting rules, giving the argument list.
QStringList parseExec(const QString& value) {
  // First pass, the key file's string escapes: \n and \t become control characters and any other
  // escaped character stands for itself. A lone backslash at the end is kept.
  QString unescaped;
  for (int i = 0; i < value.size(); ++i) {
    if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
      const QChar n = value[++i];
      unescaped += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('t') ? QChar('\t') : n;
    } else {
      unescaped += value[i];
    }
  }
  // Second pass: blanks outside double quotes split arguments, and inside quotes a backslash makes
  // the next character literal. `any` marks an argument as started, so "" gives an empty argument
  // while a run of blanks gives none. For example `a "b c"  d` becomes ["a", "b c", "d"].
  QStringList args;
  QString current;
  bool quoted = false, any = false;
  for (int i = 0; i < unescaped.size(); ++i) {
    const QChar c = unescaped[i];
    if (quoted) {
      if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
        current += unescaped[++i];
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = any = true;
    } else if (c == QLatin1Char(' ')) {
      if (any) args.append(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.append(current);
  // "%%" is the Exec escape for a literal percent. It is undone after splitting, so "%f" stays a
  // field code and "100%%" becomes "100%".
  for (QString& a : args) a.replace(QLatin1String("%%"), QLatin1String("%"));
  return args;
}

// Returns the value of the first line that starts with "Exec=" (5 characters), or an empty string
// when there is no such line.
QString execValue(const QString& entry) {
  for (const QString& line : entry.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("Exec="))) return line.mid(5);
  }
  return {};
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty array, so the checks that follow fail instead of crashing.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FileAssociation, SwfFilesHaveTheDatabaseTypeAndItsAlias) { EXPECT_EQ(app::SwfMimeTypes(), kTypes); }

TEST(FileAssociation, DesktopEntryIsValidAndPassesThePathWhole) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  // A missing validator fails the test; it is not skipped.
  ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is installed by ./setup";
  QTemporaryDir dir;
  // These paths hold blanks, shell characters, quotes, a percent sign, a backtick, a backslash and
  // a semicolon. Each must come back from Exec as one argument.
  const char* programs[] = {"/opt/tevora/tevora", "/home/u/My Player/tevora",
                            "/tmp/$HOME \"x\" 100% `y` (z)/tevora", "/a\\b;c/tevora"};
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    const QString entry = app::DesktopEntryText(QString::fromUtf8(program), QStringLiteral("/opt/t.png"), kTypes);
    const QString file = dir.filePath(QStringLiteral("tevora.desktop"));
    QFile f(file);
    // Truncate matters because the same file is written again on every round.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(entry.toUtf8());
    f.close();
    QProcess validate;
    validate.start(validator, {file});
    ASSERT_TRUE(validate.waitForFinished(10000));
    const QString output = QString::fromUtf8(validate.readAll());
    EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("error"), Qt::CaseInsensitive)) << output.toStdString();
    // Desktops match the window's X11 class (the application name) with this.
    EXPECT_TRUE(entry.contains(QLatin1String("\nStartupWMClass=tevora\n")));
    // A path with "%" goes through /bin/sh, for GLib's sake.
    const QStringList expected =
        QString::fromUtf8(program).contains(QLatin1Char('%'))
            ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""),
                          QString::fromUtf8(program), QStringLiteral("%f")}
            : QStringList{QString::fromUtf8(program), QStringLiteral("%f")};
    // Read back the desktop's way, Exec must give exactly the program and %f. Only the path
    // holding "%" gets the /bin/sh wrapper, where "$0" is the program and "$@" the file.
    EXPECT_EQ(parseExec(execValue(entry)), expected);
    // Every type ends with ";", the last one too.
    EXPECT_TRUE(entry.contains(QLatin1String("MimeType=application/vnd.adobe.flash.movie;application/x-shockwave-flash;\n")));
  }
}

TEST(FileAssociation, MimeAppsEditsKeepWhatIsNotOurs) {
  // What gets added: one line for each type, in kTypes order, each value ending in ";".
  const QByteArray added = "application/vnd.adobe.flash.movie=tevora.desktop;\napplication/x-shockwave-flash=tevora.desktop;\n";
  // The cases check these rules. An empty file gets the section. A missing section is appended
  // after a blank line, and an unfinished last line first gets its newline. Our lines go at the
  // end of an existing section, before the blank line. An existing list gets us moved first, with
  // the duplicate dropped, " = " tightened and CRLF kept. Content that already makes us the
  // default comes back byte for byte, even without a trailing ";".
  const std::tuple<const char*, QByteArray, QByteArray> cases[] = {
      {"empty file", "", "[Default Applications]\n" + added},
      {"no such section", "[Added Associations]\ntext/plain=text-editor.desktop;", 
       "[Added Associations]\ntext/plain=text-editor.desktop;\n\n[Default Applications]\n" + added},
      {"section with other types",
       "# mine\n[Default Applications]\ntext/html=web-browser.desktop\n\n[Added Associations]\nx/y=z.desktop;\n",
       "# mine\n[Default Applications]\ntext/html=web-browser.desktop\n" + added + "\n[Added Associations]\nx/y=z.desktop;\n"},
      {"another default program stays listed after us",
       "[Default Applications]\r\napplication/x-shockwave-flash = other-player.desktop;tevora.desktop;\r\n",
       "[Default Applications]\r\napplication/x-shockwave-flash=tevora.desktop;other-player.desktop;\r\n"
       "application/vnd.adobe.flash.movie=tevora.desktop;\r\n"},
      {"already right, written by hand",
       "[Default Applications]\napplication/vnd.adobe.flash.movie=tevora.desktop\napplication/x-shockwave-flash=tevora.desktop;other.desktop;",
       "[Default Applications]\napplication/vnd.adobe.flash.movie=tevora.desktop\napplication/x-shockwave-flash=tevora.desktop;other.desktop;"},
  };
  for (const auto& [name, before, after] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(app::MimeAppsWithDefault(before, QStringLiteral("tevora.desktop"), kTypes), after);
  }
}

TEST(FileAssociation, RegistersThisApplicationFolderAndWritesOnlyWhatChanged) {
  TempAppFolder app;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Registration writes to the real config and data folders, so this guard stops the test from
  // touching a real user's home.
  ASSERT_TRUE(config.startsWith(QDir::homePath())) << "tests must run in their own home";
  QDir().mkpath(config);
  const QString mimeapps = config + QStringLiteral("/mimeapps.list");
  const QString desktop = data + QStringLiteral("/applications/tevora.desktop");
  // A leftover entry is removed, so the first registration must create it.
  QFile::remove(desktop);
  {
    QFile f(mimeapps);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Default Applications]\nimage/png=image-viewer.desktop\n");
  }

  app::RegisterFileType();
  const QString entry = QString::fromUtf8(readAll(desktop));
  // The first Exec argument must be the program inside the test's temporary application folder.
  EXPECT_EQ(parseExec(execValue(entry)).value(0), app.file(QStringLiteral("tevora")));
  // The other program's default stays where it was, at the start of the file.
  EXPECT_TRUE(readAll(mimeapps).startsWith("[Default Applications]\nimage/png=image-viewer.desktop\n"));
  EXPECT_TRUE(readAll(mimeapps).contains("application/x-shockwave-flash=tevora.desktop;"));

  // Inode numbers show whether a file was replaced by a new one. Equal inodes after the second
  // registration mean neither file was swapped.
  struct stat before {}, after {};
  stat(mimeapps.toLocal8Bit().constData(), &before);
  struct stat entryBefore {}, entryAfter {};
  stat(desktop.toLocal8Bit().constData(), &entryBefore);
  app::RegisterFileType();
  stat(mimeapps.toLocal8Bit().constData(), &after);
  stat(desktop.toLocal8Bit().constData(), &entryAfter);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced: nothing to change
  EXPECT_EQ(entryBefore.st_ino, entryAfter.st_ino);

  // Something that is not a file where mimeapps.list should be: left alone.
  QFile::remove(mimeapps);
  // A directory stands where mimeapps.list belongs; registration must leave it in place and still
  // return.
  QDir().mkpath(mimeapps);
  app::RegisterFileType();
  EXPECT_TRUE(QFileInfo(mimeapps).isDir());
  QDir(mimeapps).removeRecursively();
}

// A program in a folder whose name holds "%" (and a blank) opens a movie
// through GLib, as GNOME and other GLib-based desktops open files.
TEST(FileAssociation, AFolderWithPercentStillOpensMoviesOnTheDesktop) {
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  ASSERT_FALSE(gio.isEmpty()) << "gio is installed by ./setup";
  QTemporaryDir root;
  // The folder name holds both "%" and a blank, so the entry goes through the /bin/sh wrapper.
  const QString folder = root.filePath(QStringLiteral("Players 100% sure"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString program = folder + QStringLiteral("/tevora");
  const QString said = root.filePath(QStringLiteral("arguments.txt"));
  {
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + said.toUtf8() + ".part'\nmv '" + said.toUtf8() +
                 ".part' '" + said.toUtf8() + "'\n");
  }
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // A desktop of its own: nothing of the real one is read or touched.
  const QString home = root.filePath(QStringLiteral("home"));
  const QString data = home + QStringLiteral("/.local/share"), config = home + QStringLiteral("/.config");
  const QString runtime = root.filePath(QStringLiteral("run"));
  for (const QString& d : {data + QStringLiteral("/applications"), config, runtime}) ASSERT_TRUE(QDir().mkpath(d));
  // The runtime folder is made owner-only, as the XDG base directory rules require of it.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QStringList types = app::SwfMimeTypes();
  auto put = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  // The entry and default are written directly instead of through RegisterFileType, so only files
  // under this private home point gio at the script.
  ASSERT_TRUE(put(data + QStringLiteral("/applications/tevora.desktop"),
                  app::DesktopEntryText(program, QStringLiteral("/opt/t.png"), types).toUtf8()));
  ASSERT_TRUE(put(config + QStringLiteral("/mimeapps.list"),
                  app::MimeAppsWithDefault({}, QStringLiteral("tevora.desktop"), types)));
  const QString movie = root.filePath(QStringLiteral("my movie.swf"));
  // A real two-frame SWF, so the file's content matches its extension.
  ASSERT_TRUE(put(movie, swfwriter::toQByteArray(swfwriter::framesMovie(2))));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Session bus and display settings are removed, so nothing of the user's running session is
  // used.
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "DISPLAY", "WAYLAND_DISPLAY"}) {
    env.remove(QLatin1String(name));
  }
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), data);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  // XDG_CONFIG_DIRS points at a folder that was never created, so no system-wide defaults apply.
  // XDG_DATA_DIRS keeps /usr/share, where the shared MIME data lives.
  env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc-xdg")));
  env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
  QProcess open;
  open.setProcessEnvironment(env);
  open.start(gio, {QStringLiteral("open"), movie});
  ASSERT_TRUE(open.waitForFinished(10000));
  EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
  // gio does not wait for the program: its words arrive when it has run.
  ASSERT_TRUE(waitFor([&] { return QFile::exists(said); }, 10000));
  QFile f(said);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The movie path, blank included, must arrive as a single argument after the program's own path.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), program + QLatin1Char('\n') + movie + QLatin1Char('\n'));
}

