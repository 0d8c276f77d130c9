/*
 * Lists the files of one folder, read lazily: setPath and setPattern only record the folder or
 * pattern and mark the list stale, and the folder is actually read when the list is shown or when
 * FileName, ListCount or List is called, all through ensureListed. readFolder keeps only names
 * that FilePatterns accepts, keeps the selected name across re-reads and emits folderRead. Because
 * the list lays itself out in batches, a scroll to an entry without a place yet is remembered and
 * repeated from updateGeometries.
 */
#include "library/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

// "*" or an empty list matches everything; "*.EXT" with no wildcard after its first character
// becomes a plain suffix check, so "*.swf" keeps ".swf" while "*.sw?" becomes a case-insensitive
// glob.
FilePatterns::FilePatterns(const QStringList& patterns) : everything_(patterns.isEmpty()) {
  for (const QString& pattern : patterns) {
    const QStringView rest = QStringView(pattern).mid(1);
    const bool plain = !rest.contains(QLatin1Char('*')) && !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('['));
    if (pattern == QLatin1String("*")) {
      everything_ = true;
    } else if (pattern.startsWith(QLatin1String("*.")) && plain) {
      suffixes_.append(rest.toString());
    } else {
      others_.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption));
    }
  }
}

bool FilePatterns::matches(const QString& name) const {
  if (everything_) return true;
  for (const QString& suffix : suffixes_) {
    // The kept suffix includes the dot, so "a.SWF" matches ".swf" but "aswf" does not.
    if (name.endsWith(suffix, Qt::CaseInsensitive)) return true;
  }
  return std::any_of(others_.begin(), others_.end(), [&](const QRegularExpression& glob) { return glob.match(name).hasMatch(); });
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A folder of a thousand movies would otherwise be measured name by name
  // before the window first shows; the names past the first screenfuls are
  // laid out while the program is idle.
  setLayoutMode(QListView::Batched);
  setBatchSize(64);
  // The list is not yet visible here, so this only records the folder and leaves it stale.
  setPath(QDir::currentPath());
}

bool FileListBox::setPath(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable()) return false;
  // For example, "clips/../movies/" taken from /home/u becomes "/home/u/movies".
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
  // An item can be current without being selected; that counts as no selection.
  return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::Refresh() { readFolder(); }

void FileListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  // A 2-pixel frame in the highlight colour, inset by 1 pixel so it falls inside the viewport.
  painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void FileListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  // paintEvent draws the frame only while focused, so a repaint is needed whenever the focus
  // changes.
  viewport()->update();
}

void FileListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

void FileListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QListWidget::scrollTo(index, hint);
  // Past the batch laid out so far, an entry's visualRect is invalid and the base scroll cannot
  // reach it; that index is kept. An invalid or already placed index clears any pending scroll.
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
    // The base method is called directly, so this scroll is not recorded as pending again.
    QListWidget::scrollTo(index, pendingHint_);
  }
}

void FileListBox::showEvent(QShowEvent* event) {
  // Reading the folder before the base shows the list lets the first paint already have its
  // entries.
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
  // Only files are listed; hidden files are left out because QDir::Hidden is not set.
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  // Empty pieces are dropped, so a pattern of "" or ";" gives no patterns, which matches every
  // name.
  const FilePatterns patterns(pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  QStringList names = dir.entryList();
  names.removeIf([&](const QString& name) { return !patterns.matches(name); });
  // The name is taken before clear() and selected again only if an entry with exactly that name is
  // still there.
  const QString selected = selectedName();
  clear();
  addItems(names);
  if (!selected.isEmpty()) {
    const auto same = findItems(selected, Qt::MatchExactly);
    if (!same.isEmpty()) setCurrentItem(same.first());
  }
  // This is emitted on every read, even when the names are unchanged.
  emit folderRead();
}

QString FileListBox::List(int index) const {
  ensureListed();
  const QListWidgetItem* entry = item(index);
  // An index out of range gives "".
  return entry ? entry->text() : QString();
}
