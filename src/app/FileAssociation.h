#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

// The desktop's ".swf" association: a per-user desktop entry that runs this
// application folder's `tevora` with the file's path, made the default
// opener of the ".swf" MIME types in the user's mimeapps.list.
inline constexpr const char* kDesktopFileId = "tevora.desktop";

// The shared MIME database's type for "*.swf" files, then its alias
// application/x-shockwave-flash.
QStringList SwfMimeTypes();

// One argument of a desktop entry's Exec key, quoted where it needs to be
// (before the key's value is escaped as a string).
QString DesktopExecArgument(const QString& argument);

// The program part of the Exec key for `executable`. GLib checks that the
// key's first word names a program before it turns "%%" back into "%", so a
// path holding "%" is handed to /bin/sh, which runs it as it is.
QString DesktopExecProgram(const QString& executable);

// The whole desktop entry for the program at `executable`.
QString DesktopEntryText(const QString& executable, const QString& iconPath,
                         const QStringList& mimeTypes);

// `current` (a mimeapps.list) with `desktopId` first among the default
// applications of each MIME type. Other lines stay byte-for-byte, other
// programs named for those types stay listed after it, and the text comes
// back unchanged when it already says so.
QByteArray MimeAppsWithDefault(const QByteArray& current, const QString& desktopId,
                               const QStringList& mimeTypes);

// Renews the association (XDG_DATA_HOME and XDG_CONFIG_HOME are honoured).
// Files already right are not rewritten; any failure is silent.
void RegisterFileType();

}  // namespace app
