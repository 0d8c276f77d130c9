/*
 * Tests FileListBox, a list that shows the visible regular files of one folder, sorted by name
 * regardless of case. setPath reads a folder and returns false, keeping the current folder, when
 * it cannot list it. setPattern filters through FilePatterns, and Refresh rereads the folder while
 * keeping the chosen file. Entries are read through ListCount and List, and FileName gives the
 * chosen entry.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "WaitFor.h"
#include "library/FileListBox.h"

namespace {

// Opening for writing creates an empty file; a fatal assertion here ends only this helper.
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
  // Before any setPath the list shows the current folder.
  EXPECT_EQ(list.Path(), QDir::currentPath());
  // The trailing slash is not kept in Path.
  ASSERT_TRUE(list.setPath(dir.path() + QStringLiteral("/")));
  EXPECT_EQ(list.Path(), dir.path());
  // A sorts before b regardless of case; the hidden file and the sub folder are left out.
  EXPECT_EQ(entries(list), (QStringList{"A.swf", "b.swf", "c.TXT"}));

  // The listing under the pattern holds only files ending in .skn in any case, including the two
  // made after the pattern was set.
  list.setPattern(QStringLiteral("*.SKN"));
  touch(dir, "green.skn");
  touch(dir, "Mac.SKN");
  EXPECT_EQ(entries(list), (QStringList{"green.skn", "Mac.SKN"}));
}

TEST(FileListBox, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* patterns;
    bool matches;
  } cases[] = {
      {"a.swf", "*", true},        {"a.swf", "", true},           {"green.skn", "*.SKN", true},
      {"Mac.SKN", "*.skn", true},  {"skn", "*.SKN", false},       {"a.skn.bak", "*.SKN", false},
      {"a.txt", "*.swf;*.TXT", true}, {"ab.swf", "a?.swf", true}, {"abc.swf", "a?.swf", false},
      {"x.swf", "*.s*", true},     {"b.swf", "[ab].SWF", true},   {"c.swf", "[ab].swf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilePatterns(QString::fromLatin1(c.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)).matches(QLatin1String(c.name)),
              c.matches)
        << c.name << " against " << c.patterns;
  }
}

TEST(FileListBox, UnlistableFolderKeepsTheCurrentOne) {
  QTemporaryDir dir;
  FileListBox list;
  ASSERT_TRUE(list.setPath(dir.path()));
  // An empty path, a missing folder and a file all fail, and the first folder stays current.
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
  // No entry is chosen yet, so FileName is empty.
  EXPECT_EQ(list.FileName(), QString());
  list.setCurrentRow(0);
  EXPECT_EQ(list.FileName(), QStringLiteral("b.swf"));
  touch(dir, "a.swf");
  // A new file does not show until the folder is read again.
  EXPECT_EQ(entries(list), QStringList{"b.swf"});  // as of its last reading
  list.Refresh();
  EXPECT_EQ(entries(list), (QStringList{"a.swf", "b.swf"}));
  // The choice follows the name: b.swf moves from row 0 to row 1 and stays chosen.
  EXPECT_EQ(list.FileName(), QStringLiteral("b.swf"));
}

// A long folder is laid out a screenful at a time while the program is idle:
// every name is still there, and the entry kept chosen when the folder is
// read afresh is scrolled to once it has its place again.
TEST(FileListBox, ALongFolderKeepsItsChosenEntryInSight) {
  QTemporaryDir dir;
  for (int i = 0; i < 500; ++i) {
    // Names are padded to three digits, for example 7 gives movie007.swf, so name order equals
    // number order.
    QFile f(dir.filePath(QStringLiteral("movie%1.swf").arg(i, 3, 10, QLatin1Char('0'))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  FileListBox list;
  // A small list leaves most of the 500 rows out of sight.
  list.resize(200, 150);
  ASSERT_TRUE(list.setPath(dir.path()));
  list.show();
  ASSERT_EQ(list.ListCount(), 500);
  auto inSight = [&](int row) { return list.viewport()->rect().contains(list.visualItemRect(list.item(row)).center()); };
  // The last row has a valid rectangle only once all rows are laid out.
  ASSERT_TRUE(waitFor([&] { return list.visualItemRect(list.item(499)).isValid(); }));  // all laid out
  list.setCurrentRow(450);
  EXPECT_TRUE(inSight(450));

  // Refresh lays the rows out again; row 450 must stay current and be scrolled into sight once it
  // has its place.
  list.Refresh();
  ASSERT_EQ(list.currentRow(), 450);
  ASSERT_TRUE(waitFor([&] { return inSight(450); }));
  // Clicking the row below the chosen one shows that the scrolled-to positions match the rows.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(451)).center());
  EXPECT_EQ(list.FileName(), QStringLiteral("movie451.swf"));
}
