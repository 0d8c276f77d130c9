#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <string>

#include "app/LibraryCode.h"

using app::CodeRange;

TEST(LibraryCode, OnlyTheCodeOfTheNamedLibrariesIsFound) {
  const std::string maps =
      "55d0a000-55d0b000 r--p 00000000 08:01 11 /opt/tevora/tevora\n"
      "7f0000001000-7f0000002000 r--p 00000000 08:01 12 /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2\n"
      "7f0000002000-7f0000005000 r-xp 00001000 08:01 12 /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2\n"
      "7f0000005000-7f0000006000 rw-p 00004000 08:01 12 /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2\n"
      "7f0000006000-7f0000007000 r-xp 00000000 08:01 13 /usr/lib/x86_64-linux-gnu/libQt6Network.so.6\n"
      "7f0000007000-7f0000008000 r-xp 00000000 08:01 14 /home/libQt6Gui/lib/libother.so\n"  // only the file name counts
      "7f0000008000-7f0000009000 r-xp 00000000 00:00 0 \n"                                   // anonymous
      "7f0000009000-7f000000a000 r-xp 00000000 08:01 15 /old/libfreetype.so.6 (deleted)\n"
      "7f000000a000-7f000000b000 r-xp 00000000 08:01 16 /space in/libfreetype.so.6\n"
      "not a mapping at all\n"
      "7f000000c000 r-xp 00000000 08:01 17 /usr/lib/libfreetype.so.6\n"            // no end
      "7f000000e000-7f000000d000 r-xp 00000000 08:01 17 /usr/lib/libfreetype.so.6\n"  // backwards
      "7f000000f000-7f0000010000 r-xp 00000000 08:01\n"                               // cut short
      "7f0000010000-7f0000011000 r-xp 00000000 08:01 18 /usr/lib/libfreetype.so.6";  // no final newline
  const std::vector<CodeRange> expected = {
      {0x7f0000002000, 0x7f0000005000},
      {0x7f0000009000, 0x7f000000a000},
      {0x7f000000a000, 0x7f000000b000},
      {0x7f0000010000, 0x7f0000011000},
  };
  EXPECT_EQ(app::LibraryCodeRanges(maps, {"libQt6Gui", "libfreetype"}), expected);
  EXPECT_TRUE(app::LibraryCodeRanges(maps, {}).empty());
  EXPECT_TRUE(app::LibraryCodeRanges("", {"libQt6Gui"}).empty());
}

namespace {

// The bytes of the range this process has in its page tables ("Rss" of the
// mapping in /proc/self/smaps), -1 when it is not listed.
long long MappedBytes(const CodeRange& range) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = QByteArray::number(qulonglong(range.start), 16) + '-';
  bool inside = false;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    if (line.startsWith(head)) inside = true;
    else if (inside && line.startsWith("Rss:")) return line.mid(4).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return -1;
}

// The bytes of the range the system holds in memory.
long long BytesInMemory(const CodeRange& range) {
  const long page = sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> pages((range.end - range.start) / page);
  if (mincore(reinterpret_cast<void*>(range.start), range.end - range.start, pages.data()) != 0) return -1;
  long long bytes = 0;
  for (unsigned char p : pages) bytes += (p & 1) * page;
  return bytes;
}

}  // namespace

TEST(LibraryCode, TheCodeInMemoryIsMappedWhole) {
  // Qt's GUI library is loaded by this test but mostly never run.
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const std::vector<CodeRange> ranges = app::LibraryCodeRanges(maps.readAll().toStdString(), {"libQt6Gui"});
  ASSERT_EQ(ranges.size(), 1u);
  const CodeRange code = ranges.front();
  ASSERT_LT(MappedBytes(code), BytesInMemory(code));  // so the test can see a difference

  const std::size_t mapped = app::MapLibraryCode({"libQt6Gui"});
  EXPECT_GT(mapped, 0u);
  EXPECT_LE(mapped, code.end - code.start);
  // Every page in memory is now mapped; none was read from the disk for it.
  const long long inMemory = BytesInMemory(code);
  EXPECT_EQ(MappedBytes(code), inMemory);
  EXPECT_EQ(static_cast<long long>(mapped), inMemory);
}
