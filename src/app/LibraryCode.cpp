/*
 * Finds the executable mappings of named libraries in /proc/self/maps and asks the kernel to fill
 * page-table entries for the parts already in memory. ParseMapsLine splits one maps line into its
 * range, permissions and path. LibraryCodeRanges keeps the lines with the x permission whose file
 * name starts with a given name. MapLibraryCode checks residency with mincore and populates each
 * resident run with madvise(MADV_POPULATE_READ).
 */
#include "app/LibraryCode.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <charconv>

namespace app {
namespace {

// One line: "START-END PERMS OFFSET DEVICE INODE [PATH]".
bool ParseMapsLine(std::string_view line, CodeRange* range, std::string_view* perms, std::string_view* path) {
  // Each call returns the next blank-separated word and consumes it, so fields come in order; once
  // line is used up, it returns an empty view.
  const auto field = [&line]() {
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::string_view();
    line.remove_prefix(begin);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
  };
  const std::string_view span = field();
  *perms = field();
  for (int skipped = 0; skipped < 3; ++skipped) {  // offset, device, inode
    if (field().empty()) return false;
  }
  // The path keeps inner blanks, since a file name may hold them, and it is empty for anonymous
  // mappings.
  const std::size_t pathBegin = line.find_first_not_of(' ');
  *path = pathBegin == std::string_view::npos ? std::string_view() : line.substr(pathBegin);

  const std::size_t dash = span.find('-');
  if (dash == std::string_view::npos || perms->size() != 4) return false;
  const char* first = span.data();
  const char* last = span.data() + span.size();
  const auto start = std::from_chars(first, first + dash, range->start, 16);
  const auto end = std::from_chars(first + dash + 1, last, range->end, 16);
  // Both hex numbers must fill their halves exactly and the range must be non-empty, so 7f00-7f00
  // is rejected.
  return start.ec == std::errc() && start.ptr == first + dash && end.ec == std::errc() && end.ptr == last &&
         range->start < range->end;
}

}  // namespace

std::vector<CodeRange> LibraryCodeRanges(std::string_view maps, const std::vector<std::string_view>& names) {
  std::vector<CodeRange> ranges;
  while (!maps.empty()) {
    const std::size_t newline = std::min(maps.find('\n'), maps.size());
    const std::string_view line = maps.substr(0, newline);
    maps.remove_prefix(std::min(newline + 1, maps.size()));

    CodeRange range;
    std::string_view perms, path;
    // ParseMapsLine has already required four permission characters before perms[2] is read.
    // Requiring a leading '/' drops bracketed names such as [vdso].
    if (!ParseMapsLine(line, &range, &perms, &path) || perms[2] != 'x' || path.empty() || path[0] != '/') continue;
    const std::string_view file = path.substr(path.rfind('/') + 1);
    for (const std::string_view name : names) {
      // This is a prefix match, and the first matching name is enough for the range to be kept.
      if (file.substr(0, name.size()) == name) {
        ranges.push_back(range);
        break;
      }
    }
  }
  return ranges;
}

std::size_t MapLibraryCode(const std::vector<std::string_view>& names) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::size_t mapped = 0;
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = maps.readAll();
  for (const CodeRange& range : LibraryCodeRanges(std::string_view(text.constData(), text.size()), names)) {
    auto* start = reinterpret_cast<unsigned char*>(range.start);
    // Maps ranges are page-aligned, so this division is exact.
    const std::size_t pages = (range.end - range.start) / page;
    // Which pages the system holds in memory: only runs of those are mapped.
    std::vector<unsigned char> inMemory(pages);
    // mincore fills one byte per page, and bit 0 says whether that page is resident. If the call
    // fails, the whole range is skipped.
    if (::mincore(start, pages * page, inMemory.data()) != 0) continue;
    for (std::size_t first = 0; first < pages;) {
      if ((inMemory[first] & 1) == 0) {
        ++first;
        continue;
      }
      std::size_t last = first;
      while (last < pages && (inMemory[last] & 1) != 0) ++last;
      // Each run of resident pages takes one call; residency 1,1,0,1 gives a two-page call, then a
      // one-page call.
      if (::madvise(start + first * page, (last - first) * page, MADV_POPULATE_READ) == 0) {
        mapped += (last - first) * page;
      } else if (errno == EINVAL) {
        return mapped;  // a system without it
      }
      first = last;
    }
  }
  return mapped;
}

}  // namespace app
