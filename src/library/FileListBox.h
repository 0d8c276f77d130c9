#pragma once

#include <QListWidget>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QStringList>

// Glob patterns for file names, matched without regard to case; a name
// matches when one of them matches it, and no pattern at all matches every
// name. The patterns the program uses ("*" and "*.EXT") are matched by hand:
// a regular expression is compiled to machine code on its first use.
class FilePatterns {
 public:
  explicit FilePatterns(const QStringList& patterns);
  bool matches(const QString& name) const;

 private:
  bool everything_ = false;
  QStringList suffixes_;                // ".EXT", from "*.EXT"
  QList<QRegularExpression> others_;   // the rest, each compiled once
};

// A list of the files of one folder, by bare name, sorted without regard to
// letter case. Setting a folder that cannot be listed fails and keeps the
// current one; at creation the folder is the process's current folder. The
// folder is read when the list is first shown or asked for its entries, so
// a folder set and replaced before that is never read at all.
class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);

  // The folder shown: absolute, without a trailing separator except for the root.
  QString Path() const { return path_; }
  // Shows `folder` (relative names are taken from the current folder).
  // Returns false, changing nothing, for "" or a folder that cannot be listed.
  bool setPath(const QString& folder);

  // Glob patterns separated by ";", matched without regard to case ("*" by default).
  QString Pattern() const { return pattern_; }
  void setPattern(const QString& pattern);

  // The selected entry's name, "" when none is selected.
  QString FileName() const;
  // Reads the folder afresh.
  void Refresh();

  int ListCount() const;
  QString List(int index) const;

  // An entry not yet laid out (a long folder is laid out a screenful at a
  // time while the program is idle) is scrolled to once it has its place.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  // The folder was read afresh: the entries are new.
  void folderRead();

 protected:
  void showEvent(QShowEvent* event) override;
  // The list marks itself while it has the focus, empty or not, however
  // the focus came.
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void updateGeometries() override;

 private:
  void ensureListed() const;
  QString selectedName() const;
  void readFolder();

  QString path_;
  bool stale_ = true;
  QString pattern_ = QStringLiteral("*");
  QPersistentModelIndex pendingScroll_;
  ScrollHint pendingHint_ = EnsureVisible;
};
