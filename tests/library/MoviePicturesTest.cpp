#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>

#include "FeatureMovies.h"
#include "Fixtures.h"
#include "HostileMovies.h"
#include "WaitFor.h"
#include "library/FileListBox.h"
#include "library/MoviePictures.h"

using library::MoviePictures;

namespace {

class MoviePicturesTest : public ::testing::Test {
 protected:
  QTemporaryDir folder, cache;

  void write(const QString& name, const QByteArray& bytes) const {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QImage shown(const QListWidgetItem* item) { return item->icon().pixmap(MoviePictures::kSize).toImage(); }
  // What a file that is not a movie shows: the icon of the last entry, a text file.
  static QImage plain(const FileListBox& list) { return shown(entry(list, QStringLiteral("notes.txt"))); }
  static const QListWidgetItem* entry(const FileListBox& list, const QString& name) {
    const auto found = list.findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
};

}  // namespace

TEST_F(MoviePicturesTest, MoviesGetPicturesOtherFilesThePlainIcon) {
  write(QStringLiteral("blue.swf"), swfwriter::toQByteArray(swfwriter::framesMovie(3)));
  write(QStringLiteral("shapes.swf"), swfwriter::toQByteArray(swfwriter::gradientMovie().file));
  write(QStringLiteral("notes.txt"), "not a movie");
  write(QStringLiteral("fake.swf"), "FWS but nothing after it");
  write(QStringLiteral("empty.swf"), "");
  for (const swfwriter::FeatureMovie& hostile : swfwriter::allHostileMovies()) {
    write(QString::fromStdString(hostile.name) + QStringLiteral(".swf"), swfwriter::toQByteArray(hostile.file));
  }
  FileListBox list;
  MoviePictures pictures(&list, cache.path());
  QSignalSpy settled(&pictures, &MoviePictures::allSettled);
  ASSERT_TRUE(list.setPath(folder.path()));
  const int entries = list.ListCount();  // the names are there at once
  EXPECT_EQ(entries, 5 + static_cast<int>(swfwriter::allHostileMovies().size()));
  ASSERT_TRUE(waitFor([&] { return pictures.pending() == 0; }, 60000));
  EXPECT_EQ(settled.count(), 1);

  const QImage plainIcon = plain(list);
  EXPECT_NE(shown(entry(list, QStringLiteral("blue.swf"))), plainIcon);
  EXPECT_NE(shown(entry(list, QStringLiteral("shapes.swf"))), plainIcon);
  // The first frame of the blue stage: its colour in the middle.
  EXPECT_EQ(shown(entry(list, QStringLiteral("blue.swf"))).pixelColor(20, 15), QColor(0x33, 0x66, 0x99));
  EXPECT_FALSE(plainIcon.isNull());
  for (const char* name : {"fake.swf", "empty.swf"}) {
    EXPECT_EQ(shown(entry(list, QLatin1String(name))), plainIcon) << name;
  }
  // Each movie's picture is kept, and a changed movie gets a new one.
  const int kept = QDir(cache.path()).entryList(QDir::Files).size();
  EXPECT_GE(kept, 2);
  write(QStringLiteral("blue.swf"), swfwriter::toQByteArray(swfwriter::framesMovie(3, 'F', {0xCC, 0x22, 0x22})));
  QFile(folder.filePath(QStringLiteral("blue.swf"))).setFileTime(QDateTime::currentDateTime().addSecs(5),
                                                                QFileDevice::FileModificationTime);
  list.Refresh();
  ASSERT_TRUE(waitFor([&] { return pictures.pending() == 0; }, 60000));
  EXPECT_EQ(shown(entry(list, QStringLiteral("blue.swf"))).pixelColor(20, 15), QColor(0xCC, 0x22, 0x22));
  EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files).size(), kept + 1);
}

TEST_F(MoviePicturesTest, PicturesOfAFolderLeftBehindAreDropped) {
  // The same names in another folder, where they are no movies.
  for (int i = 0; i < 40; ++i) write(QStringLiteral("m%1.swf").arg(i), swfwriter::toQByteArray(swfwriter::framesMovie(2)));
  QTemporaryDir other;
  for (int i = 0; i < 40; ++i) {
    QFile f(other.filePath(QStringLiteral("m%1.swf").arg(i)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a movie");
  }
  FileListBox list;
  MoviePictures pictures(&list, cache.path());
  ASSERT_TRUE(list.setPath(folder.path()));
  list.ListCount();
  const QImage plainIcon = shown(list.item(0));  // nothing made yet
  ASSERT_TRUE(list.setPath(other.path()));        // before the pictures came
  EXPECT_EQ(list.ListCount(), 40);
  ASSERT_TRUE(waitFor([&] { return pictures.pending() == 0; }, 60000));
  QTest::qWait(300);  // late pictures of the first folder change nothing here
  for (int i = 0; i < 40; ++i) EXPECT_EQ(shown(list.item(i)), plainIcon) << i;

  // Back in the first folder the pictures show at once, made once.
  ASSERT_TRUE(list.setPath(folder.path()));
  list.ListCount();
  ASSERT_TRUE(waitFor([&] { return pictures.pending() == 0; }, 60000));
  list.Refresh();
  EXPECT_EQ(pictures.pending(), 0);  // nothing to make again
  EXPECT_NE(shown(list.item(0)), plainIcon);
}
