#include "library/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

bool MatchesFilePatterns(const QString& name, const QStringList& patterns) {
  if (patterns.isEmpty()) return true;
  for (const QString& pattern : patterns) {
    // The patterns the program uses ("*" and "*.EXT") are matched by hand:
    // a regular expression is compiled to machine code on its first use.
    const QStringView rest = QStringView(pattern).mid(1);
    const bool plain = !rest.contains(QLatin1Char('*')) && !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('['));
    if (pattern == QLatin1String("*")) return true;
    if (pattern.startsWith(QLatin1String("*.")) && plain) {
      if (name.endsWith(rest, Qt::CaseInsensitive)) return true;
      continue;
    }
    const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
    if (glob.match(name).hasMatch()) return true;
  }
  return false;
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A folder of a thousand movies would otherwise be measured name by name
  // before the window first shows; the names past the first screenfuls are
  // laid out while the program is idle.
  setLayoutMode(QListView::Batched);
  setBatchSize(64);
  setPath(QDir::currentPath());
}

bool FileListBox::setPath(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable()) return false;
  path_ = QDir::cleanPath(info.absoluteFilePath());
  stale_ = true;
  if (isVisible()) readFolder();
  return true;
}

void FileListBox::setPattern(const QString& pattern) {
  pattern_ = pattern;
  stale_ = true;
  if (isVisible()) readFolder();
}

QString FileListBox::FileName() const {
  ensureListed();
  return selectedName();
}

QString FileListBox::selectedName() const {
  const QListWidgetItem* item = currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::Refresh() { readFolder(); }

void FileListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void FileListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void FileListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

void FileListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QListWidget::scrollTo(index, hint);
  const bool placed = !index.isValid() || visualRect(index).isValid();
  pendingScroll_ = placed ? QPersistentModelIndex() : QPersistentModelIndex(index);
  pendingHint_ = hint;
}

void FileListBox::updateGeometries() {
  QListWidget::updateGeometries();
  // Called when the last entries have been laid out, among other times.
  if (pendingScroll_.isValid() && visualRect(pendingScroll_).isValid()) {
    const QModelIndex index = pendingScroll_;
    pendingScroll_ = QPersistentModelIndex();
    QListWidget::scrollTo(index, pendingHint_);
  }
}

void FileListBox::showEvent(QShowEvent* event) {
  ensureListed();
  QListWidget::showEvent(event);
}

void FileListBox::ensureListed() const {
  // Reading the folder changes what the list shows, not what it stands for.
  if (stale_) const_cast<FileListBox*>(this)->readFolder();
}

int FileListBox::ListCount() const {
  ensureListed();
  return count();
}

void FileListBox::readFolder() {
  stale_ = false;
  QDir dir(path_);
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  const QStringList patterns = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QStringList names = dir.entryList();
  names.removeIf([&](const QString& name) { return !MatchesFilePatterns(name, patterns); });
  const QString selected = selectedName();
  clear();
  addItems(names);
  if (!selected.isEmpty()) {
    const auto same = findItems(selected, Qt::MatchExactly);
    if (!same.isEmpty()) setCurrentItem(same.first());
  }
  emit folderRead();
}

QString FileListBox::List(int index) const {
  ensureListed();
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text() : QString();
}
