/*
 * Tests cIniFile, an INI reader and writer that stores text as GBK. It matches section and key
 * names without regard to ASCII case, reads values through a fixed-size buffer, and rewrites files
 * in place, keeping every other byte. It also tests where the settings file sits under the
 * application folder. The fixture gives each test a temporary folder holding setting.ini and a
 * fresh cIniFile per call. Permission and full-disk cases use POSIX calls: chmod, setuid in
 * death-test children, and a file-size limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <random>

#include "settings/AnsiCodec.h"
#include "settings/ApplicationFolder.h"
#include "settings/cIniFile.h"

namespace {

// A one-character string holding U+0000, the terminator GetFile puts after a value.
const QString kNul(QChar(0));

class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("setting.ini")); }
  // Replaces the file's bytes exactly; the ASSERT returns only from this helper, not from the
  // test.
  void write(const QByteArray& bytes) const {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Returns "<missing>" for an absent or unreadable file, so such a file is never mistaken for an
  // empty one.
  QByteArray read() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Each call gives a new object pointed at setting.ini, so a write followed by a read shares no
  // object.
  cIniFile ini() const {
    cIniFile i;
    i.setINIFile(path());
    return i;
  }
};

// GBK bytes of 周杰伦 and 中.
const QByteArray kZhouJieLunGbk("\xD6\xDC\xBD\xDC\xC2\xD7");
const QByteArray kZhongGbk("\xD6\xD0");

// Runs `check` with no special rights: as "nobody" when the tests run as
// root, since root may read and write whatever the permissions say.
void dropPrivileges() {
  // Switches to uid 65534 only when running as root. If the switch fails, the child exits with
  // status 3 and the death test fails rather than checking with root's rights.
  if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
}

}  // namespace

// The settings file is the application folder plus "/setting.ini", with one slash even for the
// root folder. The folder is reset to empty afterwards so later tests see no leftover.
TEST(SettingsFilePath, FollowsTheApplicationFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/setting.ini"},
      {"/opt/Players/Flash", "/opt/Players/Flash/setting.ini"},
      {"/ab", "/ab/setting.ini"},  // short folders are not roots
  };
  for (const auto& [folder, expected] : cases) {
    settings::SetApplicationFolder(QLatin1String(folder));
    EXPECT_EQ(settings::SettingsFilePath(), QLatin1String(expected));
  }
  settings::SetApplicationFolder(QString());
}

// "/data//" and "/setting.ini" give "/data/setting.ini", and an empty folder gives a path starting
// at "/". setINIFile stores whatever it is given.
TEST(cIniFilePath, CreateIniJoinsWithExactlyOneSeparator) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/data//", "/setting.ini", "/data/setting.ini"},
      {"", "setting.ini", "/setting.ini"},
      {"/data", "sub/x.ini", "/data/sub/x.ini"},
  };
  for (const auto& [first, rest, expected] : cases) {
    cIniFile i;
    i.CreateIni(QLatin1String(first), QLatin1String(rest));
    EXPECT_EQ(i.INIFile(), QLatin1String(expected));
  }
  cIniFile i;
  i.setINIFile(QStringLiteral("no//check"));
  EXPECT_EQ(i.INIFile(), QStringLiteral("no//check"));
}

// For a missing file, GetFile returns the whole buffer: a NUL followed by blanks up to
// kReadBufferBytes. GetValue returns empty, and reading does not create the file.
TEST_F(IniFileTest, MissingFileReadsEmptyAndIsNotCreated) {
  const QString buffer = ini().GetFile(QStringLiteral("local"), QStringLiteral("localfolder"));
  EXPECT_EQ(buffer, kNul + QString(cIniFile::kReadBufferBytes - 1, QLatin1Char(' ')));
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")), QString());
  EXPECT_FALSE(QFile::exists(path()));
}

// GetFile returns kReadBufferBytes characters: the value, a NUL, then blank padding. A longer
// value is cut to kReadBufferBytes − 1 characters, leaving the NUL last. GetValue returns the text
// before the NUL.
TEST_F(IniFileTest, ReadBufferHoldsValueNulAndBlanks) {
  constexpr int kValueBytes = cIniFile::kReadBufferBytes - 1;
  // The buffer holds at least 4095 value bytes, so kReadBufferBytes is at least 4096.
  ASSERT_GE(kValueBytes, 4095);
  write("[setting]\nskinid=7\nlong=" + QByteArray(kValueBytes + 500, 'x') + "\n");
  EXPECT_EQ(ini().GetFile(QStringLiteral("setting"), QStringLiteral("skinid")),
            QStringLiteral("7") + kNul + QString(kValueBytes - 1, QLatin1Char(' ')));
  EXPECT_EQ(ini().GetFile(QStringLiteral("setting"), QStringLiteral("long")), QString(kValueBytes, QLatin1Char('x')) + kNul);
  EXPECT_EQ(ini().GetValue(QStringLiteral("setting"), QStringLiteral("long")), QString(kValueBytes, QLatin1Char('x')));
}

// WriteFile followed by GetValue and GetValues returns long multibyte text whole.
TEST_F(IniFileTest, LongFoldersAndKeywordsComeBackAsWritten) {
  // Over 99 bytes: 60 Chinese characters are 120 bytes in the file.
  const QString folder = QStringLiteral("/home/用户/") + QString(60, QChar(0x52A8)) + QStringLiteral("/动画 影片");
  const QString keyword = QString(80, QChar(0x8BCD));
  ini().WriteFile(QStringLiteral("local"), QStringLiteral("localfolder"), folder);
  ini().WriteFile(QStringLiteral("songer"), QStringLiteral("s1"), keyword);
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")), folder);
  EXPECT_EQ(ini().GetValues(QStringLiteral("songer"), {QStringLiteral("s1")}), QStringList{keyword});
}

TEST_F(IniFileTest, ChineseTextIsStoredAsGbk) {
  write("[songer]\r\nsongercount=1\r\ns1=" + kZhouJieLunGbk + "\r\n");
  EXPECT_EQ(ini().GetValue(QStringLiteral("songer"), QStringLiteral("s1")), QStringLiteral("周杰伦"));

  ini().WriteFile(QStringLiteral("local"), QStringLiteral("localfolder"), QStringLiteral("/home/用户/影片"));
  // The file already uses CRLF, so the new section's lines use CRLF too.
  EXPECT_TRUE(read().contains("localfolder=/home/\xD3\xC3\xBB\xA7/\xD3\xB0\xC6\xAC\r\n"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")), QStringLiteral("/home/用户/影片"));

  // Characters GBK lacks still survive the round trip.
  ini().WriteFile(QStringLiteral("local"), QStringLiteral("x"), QStringLiteral("한국어 🎬"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("x")), QStringLiteral("한국어 🎬"));
}

// The value fills the buffer up to a two-byte GBK character. With kValueBytes − 1 letters, only
// the character's first byte fits, and the half character is dropped rather than shown broken.
// With one letter fewer, both bytes fit and 中 is kept.
TEST_F(IniFileTest, ValueCutInsideACharacterLosesOnlyThatCharacter) {
  constexpr int kValueBytes = cIniFile::kReadBufferBytes - 1;
  write("[s]\nk=" + QByteArray(kValueBytes - 1, 'a') + kZhongGbk + "tail\n");
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), QStringLiteral("k")), QString(kValueBytes - 1, QLatin1Char('a')));
  write("[s]\nk=" + QByteArray(kValueBytes - 2, 'a') + kZhongGbk + "tail\n");
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), QStringLiteral("k")),
            QString(kValueBytes - 2, QLatin1Char('a')) + QStringLiteral("中"));
}

// Section and key names match regardless of ASCII case, and a GBK section name matches its Unicode
// form.
TEST_F(IniFileTest, NamesMatchWithoutRegardToCase) {
  write("[LOCAL]\nLocalFolder=/movies\n[\xD6\xD0]\nAbc=1\n");
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("LOCALFOLDER")), QStringLiteral("/movies"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("中"), QStringLiteral("aBC")), QStringLiteral("1"));
  // The second byte of a Chinese character is never case-folded: 0xD6 0x41
  // and 0xD6 0x61 are different characters.
  write("[s]\n\xD6\x41=upper\n");
  // The key has the same lead byte but the second byte in lower case, and it finds no value.
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), settings::fromAnsi("\xD6\x61")), QString());
}

// A missing file is created with plain "\n" line breaks. In an existing CRLF file, a missing
// section is appended at the end with CRLF.
TEST_F(IniFileTest, WriteCreatesFileSectionAndKey) {
  ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("4"));
  EXPECT_EQ(read(), QByteArray("[setting]\nskinid=4\n"));

  const QByteArray local = "[local]\r\nlocalfolder=/m\r\n";
  write(local);
  ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("7"));
  EXPECT_EQ(read(), local + "[setting]\r\nskinid=7\r\n");
}

// Replacing a value rewrites only that key's line. The indentation and the key's own spelling
// stay, the blanks around "=" and after the value go, and comments, other keys and blank lines are
// untouched.
TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherByte) {
  const QByteArray before =
      "; made by hand\r\n[Setting]\r\n  SkinID = 3 \r\nseltab=local\r\n\r\n[songer]\r\nsongercount=0\r\n";
  write(before);
  ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("12"));
  QByteArray expected = before;
  expected.replace("  SkinID = 3 \r\n", "  SkinID=12\r\n");
  EXPECT_EQ(read(), expected);

  // A new key goes to the end of its section, before the blank line.
  ini().WriteFile(QStringLiteral("SETTING"), QStringLiteral("new"), QStringLiteral("v"));
  // "SETTING" matches "[Setting]" case-blind, so the key joins that section.
  expected.replace("seltab=local\r\n", "seltab=local\r\nnew=v\r\n");
  EXPECT_EQ(read(), expected);
}

// A read takes the first matching key in the first matching section. A key missing there is still
// found in a later duplicate section. A write changes only the first match. GetValues returns one
// entry per key, empty for a missing key.
TEST_F(IniFileTest, FirstOfDuplicateSectionsAndKeysCounts) {
  write("[s]\nk=1\nk=2\n[s]\nk=3\nonly2=x\n");
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("1"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), QStringLiteral("only2")), QStringLiteral("x"));
  ini().WriteFile(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("9"));
  EXPECT_EQ(read(), QByteArray("[s]\nk=9\nk=2\n[s]\nk=3\nonly2=x\n"));
  EXPECT_EQ(ini().GetValues(QStringLiteral("s"), {QStringLiteral("K"), QStringLiteral("only2"), QStringLiteral("none")}),
            (QStringList{QStringLiteral("9"), QStringLiteral("x"), QString()}));
}

// Line breaks in a written value do not end its line, so the file still has just two lines.
TEST_F(IniFileTest, LineBreaksInAValueCannotAddKeys) {
  ini().WriteFile(QStringLiteral("local"), QStringLiteral("localfolder"), QStringLiteral("/a\n[setting]\r\nskinid=1"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("setting"), QStringLiteral("skinid")), QString());
  EXPECT_EQ(read().count('\n'), 2);
}

// The file holds 64 KiB of seeded random bytes, a header missing its "]", a 2 MiB line, and a NUL
// inside a line. Reads still find both values, with the NUL ending "5". A write keeps the leading
// bytes unchanged.
TEST_F(IniFileTest, BrokenFilesReadWithoutHarmAndKeepTheirBytes) {
  std::mt19937 rng(11);
  QByteArray garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  garbage.replace('\r', 'x');  // keep the file's line breaks plain "\n"
  const QByteArray broken = garbage + "\n[local\nlocalfolder=/x\n" + QByteArray(2 << 20, 'L') +
                            QByteArrayLiteral("\n[setting]\nskinid=5\0junk\n");
  write(broken);
  EXPECT_EQ(ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")), QStringLiteral("/x"));
  EXPECT_EQ(ini().GetValue(QStringLiteral("setting"), QStringLiteral("skinid")), QStringLiteral("5"));
  ini().WriteFile(QStringLiteral("setting"), QStringLiteral("seltab"), QStringLiteral("search"));
  const QByteArray after = read();
  EXPECT_TRUE(after.startsWith(garbage));
  // "seltab=search\n" is 14 bytes, so nothing else changed size.
  EXPECT_EQ(after.size(), broken.size() + 14);
}

// A FIFO sits at the path. Opening it would block waiting for the other end, so finishing within
// two seconds shows neither call opened it. stat shows the FIFO was not replaced by a regular
// file.
TEST_F(IniFileTest, SomethingElseAtThePathIsNeitherReadNorReplaced) {
  ASSERT_EQ(mkfifo(path().toLocal8Bit().constData(), 0644), 0);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ini().GetValue(QStringLiteral("s"), QStringLiteral("k")), QString());
  ini().WriteFile(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_LT(t.elapsed(), 2000);
  struct stat st {};
  ASSERT_EQ(stat(path().toLocal8Bit().constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A 16-byte RLIMIT_FSIZE makes writes past that size fail. SIGXFSZ is ignored, so the process gets
// an error instead of being killed. The old file must be unchanged, and no other file may be left
// in the folder.
TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
  const QByteArray before = "[local]\nlocalfolder=/movies\n";
  write(before);
  // Let the disk "fill up" in the middle of the write.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("4"));
  // Restores the limit right after the write so later tests can write files again.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(read(), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("setting.ini")});
}

// Each scenario runs in a child that drops root, so the permission bits apply. The threadsafe
// style re-runs the test from the start in the child, so the child creates its own temporary
// folder and file before the chmod calls.
TEST_F(IniFileTest, WithoutPermissionReadsAreEmptyAndWritesGoWhereTheyMay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray before = "[local]\nlocalfolder=/movies\n";
  write(before);
  const QByteArray folder = dir.path().toLocal8Bit();
  const QByteArray file = path().toLocal8Bit();

  // No read permission: the value reads empty.
  chmod(folder.constData(), 0755);
  // The folder stays open, so only the file's own bits refuse the read.
  chmod(file.constData(), 0000);
  EXPECT_EXIT(
      {
        dropPrivileges();
        _exit(ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")).isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  // A file that may not be written, in a folder that may not be written
  // either: the write is lost. (The checks run in the child, which has a
  // folder of its own.)
  chmod(file.constData(), 0444);
  // With the folder at 0555 and the file at 0444, neither writing in place nor adding a file to
  // the folder is allowed.
  chmod(folder.constData(), 0555);
  EXPECT_EXIT(
      {
        dropPrivileges();
        ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("4"));
        _exit(ini().GetValue(QStringLiteral("setting"), QStringLiteral("skinid")).isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  // A file that may be written in a folder that may not (an installation
  // under /opt): written in place, and nothing else appears in the folder.
  chmod(file.constData(), 0666);
  // With the file writable and the folder read-only, the write has to go into the existing file.
  // The folder must still hold only setting.ini, and the other section must survive.
  EXPECT_EXIT(
      {
        dropPrivileges();
        ini().WriteFile(QStringLiteral("setting"), QStringLiteral("skinid"), QStringLiteral("4"));
        const bool written = ini().GetValue(QStringLiteral("setting"), QStringLiteral("skinid")) == QStringLiteral("4") &&
                             ini().GetValue(QStringLiteral("local"), QStringLiteral("localfolder")) == QStringLiteral("/movies");
        const bool alone = QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("setting.ini")};
        _exit(written && alone ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Gives the folder its write bit back so QTemporaryDir can remove it.
  chmod(folder.constData(), 0755);
}
