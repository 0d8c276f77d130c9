/*
 * Routes the desktop's file, message and open-with dialogs through replaceable functions. Each
 * call first checks its hook and, when one is set, hands the request to it and shows nothing. The
 * hooks are function-local statics made on first use, and an empty function brings the desktop's
 * dialog back. NameFilters turns the "description|patterns" form into Qt name filters.
 */
#include "ui/StandardDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QMessageBox>

namespace ui {
namespace {

FileAnswerer& fileAnswerer() {
  static FileAnswerer answerer;
  return answerer;
}

InformationWatcher& informationWatcher() {
  static InformationWatcher watcher;
  return watcher;
}

DesktopOpenWatcher& desktopOpenWatcher() {
  static DesktopOpenWatcher watcher;
  return watcher;
}

}  // namespace

QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Walks the parts in pairs, and a trailing description without patterns is dropped. For example,
  // "Flash (*.swf)|*.swf|All (*.*)|*.*" gives "Flash (*.swf) (*.swf)" and "All (*.*) (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // Qt's "*.*" needs a dot in the name, while "*" matches every file.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    // Qt shows what stands before the last parentheses when told to hide
    // the details, so the description is seen exactly as written.
    filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
  }
  return filters;
}

QString AskForFile(QWidget* parent, const FileQuestion& question) {
  // A set answerer replaces the dialog entirely, and its result is returned as it is.
  if (const FileAnswerer& answerer = fileAnswerer()) return answerer(question);
  QFileDialog dialog(parent, question.title);
  switch (question.kind) {
    case FileQuestion::Kind::Open:
      dialog.setFileMode(question.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case FileQuestion::Kind::Save:
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
      break;
    case FileQuestion::Kind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!question.filter.isEmpty()) {
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(question.filter));
  }
  dialog.setDefaultSuffix(question.defaultSuffix);
  // A folder question opens in the start folder, while a file question preselects the start path
  // so the dialog opens in its folder.
  if (!question.start.isEmpty()) {
    if (question.kind == FileQuestion::Kind::Folder) {
      dialog.setDirectory(question.start);
    } else {
      dialog.selectFile(question.start);
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  // Only the first selected path is returned, and value(0) gives "" when there is none.
  return dialog.selectedFiles().value(0);
}

void ShowInformation(QWidget* parent, const QString& title, const QString& text) {
  if (const InformationWatcher& watcher = informationWatcher()) {
    watcher(title, text);
    return;
  }
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void OpenOnDesktop(const QUrl& url) {
  if (const DesktopOpenWatcher& watcher = desktopOpenWatcher()) {
    watcher(url);
    return;
  }
  QDesktopServices::openUrl(url);
}

void WatchDesktopOpensWith(DesktopOpenWatcher watcher) { desktopOpenWatcher() = std::move(watcher); }

void AnswerFileDialogsWith(FileAnswerer answerer) { fileAnswerer() = std::move(answerer); }
void WatchInformationWith(InformationWatcher watcher) { informationWatcher() = std::move(watcher); }

}  // namespace ui
