#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

namespace ui {

// The desktop's standard dialogs, behind one seam so that tests can answer
// them without a modal loop.

struct FileQuestion {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  QString title{};
  // Pairs of a description and its patterns, all joined by "|":
  // "flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*". The first pair is selected.
  QString filter{};
  // The path picked in this dialog before, if any: the dialog starts there.
  QString start{};
  // Added to a typed name without one ("" adds nothing).
  QString defaultSuffix{};
  // Open: only an existing file may be chosen (else any name typed).
  bool mustExist = true;
};

// Open: an existing file (or any name, when it need not exist). Save: any
// name, asking before an existing file is replaced. Folder: an existing
// folder. Returns the chosen path, or "" when cancelled.
QString AskForFile(QWidget* parent, const FileQuestion& question);

// A message box with the information icon and an OK button.
void ShowInformation(QWidget* parent, const QString& title, const QString& text);

// Opens `url` (a folder, a web page) with the desktop's own program for it,
// started as a program with the address as one argument: no shell sees it.
void OpenOnDesktop(const QUrl& url);

// Qt name filters for a filter in the "description|patterns" form. Each
// shows its description alone; "*.*" (every file, on the desktop the filter
// was written for) matches names without a dot too.
QStringList NameFilters(const QString& filter);

// Tests answer the dialogs here instead of the desktop; an empty function
// brings the desktop's dialogs back.
using FileAnswerer = std::function<QString(const FileQuestion&)>;
using InformationWatcher = std::function<void(const QString& title, const QString& text)>;
using DesktopOpenWatcher = std::function<void(const QUrl& url)>;
void AnswerFileDialogsWith(FileAnswerer answerer);
void WatchInformationWith(InformationWatcher watcher);
void WatchDesktopOpensWith(DesktopOpenWatcher watcher);

}  // namespace ui
