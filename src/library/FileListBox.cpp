#include "library/FileListBox.h"

#include <QDir>
#include <QFileInfo>

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setPath(QDir::currentPath());
}

bool FileListBox::setPath(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable()) return false;
  path_ = QDir::cleanPath(info.absoluteFilePath());
  Refresh();
  return true;
}

void FileListBox::setPattern(const QString& pattern) {
  pattern_ = pattern;
  Refresh();
}

QString FileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::Refresh() {
  QDir dir(path_);
  dir.setNameFilters(pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);  // name filters ignore case by default
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  const QString selected = FileName();
  clear();
  addItems(dir.entryList());
  if (!selected.isEmpty()) {
    const auto same = findItems(selected, Qt::MatchExactly);
    if (!same.isEmpty()) setCurrentItem(same.first());
  }
}

QString FileListBox::List(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text() : QString();
}
