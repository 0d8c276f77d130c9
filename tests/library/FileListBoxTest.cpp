#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "library/FileListBox.h"

namespace {

void touch(const QTemporaryDir& dir, const char* name) {
  QFile f(dir.filePath(QLatin1String(name)));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList entries(const FileListBox& list) {
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i) names.append(list.List(i));
  return names;
}

}  // namespace

TEST(FileListBox, ListsFilesByNameWithoutRegardToCase) {
  QTemporaryDir dir;
  for (const char* name : {"b.swf", "A.swf", "c.TXT", ".hidden"}) touch(dir, name);
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  FileListBox list;
  EXPECT_EQ(list.Path(), QDir::currentPath());
  ASSERT_TRUE(list.setPath(dir.path() + QStringLiteral("/")));
  EXPECT_EQ(list.Path(), dir.path());
  EXPECT_EQ(entries(list), (QStringList{"A.swf", "b.swf", "c.TXT"}));

  list.setPattern(QStringLiteral("*.SKN"));
  touch(dir, "green.skn");
  touch(dir, "Mac.SKN");
  EXPECT_EQ(entries(list), (QStringList{"green.skn", "Mac.SKN"}));
}

TEST(FileListBox, UnlistableFolderKeepsTheCurrentOne) {
  QTemporaryDir dir;
  FileListBox list;
  ASSERT_TRUE(list.setPath(dir.path()));
  EXPECT_FALSE(list.setPath(QString()));
  EXPECT_FALSE(list.setPath(dir.filePath(QStringLiteral("missing"))));
  touch(dir, "file.swf");
  EXPECT_FALSE(list.setPath(dir.filePath(QStringLiteral("file.swf"))));
  EXPECT_EQ(list.Path(), dir.path());
}

TEST(FileListBox, RefreshShowsNewFilesAndKeepsTheSelection) {
  QTemporaryDir dir;
  touch(dir, "b.swf");
  FileListBox list;
  list.setPath(dir.path());
  list.show();
  EXPECT_EQ(list.FileName(), QString());
  list.setCurrentRow(0);
  EXPECT_EQ(list.FileName(), QStringLiteral("b.swf"));
  touch(dir, "a.swf");
  EXPECT_EQ(entries(list), QStringList{"b.swf"});  // as of its last reading
  list.Refresh();
  EXPECT_EQ(entries(list), (QStringList{"a.swf", "b.swf"}));
  EXPECT_EQ(list.FileName(), QStringLiteral("b.swf"));
}
