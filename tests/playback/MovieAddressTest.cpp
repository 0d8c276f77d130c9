/*
 * Tests how a typed movie address becomes a source. Empty text gives no source, a web URL stays a
 * web address, and a file URL becomes a decoded local path. Any other text is taken as a path,
 * with relative names looked up first in the current folder and then in the application folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "playback/MovieAddress.h"

using playback::MovieSource;
using playback::ResolveMovieAddress;

TEST(MovieAddress, KindsOfAddresses) {
  EXPECT_EQ(ResolveMovieAddress({}, "/cwd", "/app").kind, MovieSource::Kind::None);
  // The scheme is written in capitals and still counts as web; QUrl reads the host back in lower
  // case.
  const auto web = ResolveMovieAddress(QStringLiteral("HTTP://Example.com/a b.swf"), "/cwd", "/app");
  EXPECT_EQ(web.kind, MovieSource::Kind::Web);
  EXPECT_EQ(web.url.host(), QStringLiteral("example.com"));
  // The %20 in the file URL is decoded to a blank in the path.
  const auto url = ResolveMovieAddress(QStringLiteral("file:///tmp/a%20b.swf"), "/cwd", "/app");
  EXPECT_EQ(url.kind, MovieSource::Kind::File);
  EXPECT_EQ(url.path, QStringLiteral("/tmp/a b.swf"));
  // Quotes and blanks in an absolute path are kept exactly as typed.
  const auto absolute = ResolveMovieAddress(QStringLiteral("/movies/\"q\" x.swf"), "/cwd", "/app");
  EXPECT_EQ(absolute.path, QStringLiteral("/movies/\"q\" x.swf"));
  // Blanks are part of a name, never trimmed.
  EXPECT_EQ(ResolveMovieAddress(QStringLiteral("  "), "/cwd", "/app").path, QStringLiteral("/cwd/  "));
}

// The order of the two touches matters. With the file only in the application folder, that copy is
// chosen. Once the current folder has one too, the current folder wins. A name found in neither
// folder falls back to the current folder.
TEST(MovieAddress, RelativeNamesTryTheCurrentFolderThenTheApplicationFolder) {
  QTemporaryDir cwd, app;
  // Creates an empty file; opening it for writing is enough.
  auto touch = [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  touch(app.filePath(QStringLiteral("null.swf")));
  EXPECT_EQ(ResolveMovieAddress(QStringLiteral("null.swf"), cwd.path(), app.path()).path,
            app.filePath(QStringLiteral("null.swf")));
  touch(cwd.filePath(QStringLiteral("null.swf")));
  EXPECT_EQ(ResolveMovieAddress(QStringLiteral("null.swf"), cwd.path(), app.path()).path,
            cwd.filePath(QStringLiteral("null.swf")));
  EXPECT_EQ(ResolveMovieAddress(QStringLiteral("none.swf"), cwd.path(), app.path()).path,
            cwd.filePath(QStringLiteral("none.swf")));
}
