#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

// Where one library's code lies in this process.
struct CodeRange {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;  // one past the last byte
  bool operator==(const CodeRange&) const = default;
};

// The executable mappings listed in `maps` (text in the form of
// /proc/self/maps) of the libraries whose file name begins with one of
// `names` ("libQt6Gui" matches ".../libQt6Gui.so.6.4.2"). Lines of another
// form are passed over.
std::vector<CodeRange> LibraryCodeRanges(std::string_view maps, const std::vector<std::string_view>& names);

// Enters into this process's page tables the code of those libraries that is
// already in memory, so that running it first costs no page fault. The main
// thread runs through much of Qt's code on its way to the first window, a
// page fault at a time; a helper thread can map it all in advance. Code not
// in memory is left to be read when it runs: this never reads the disk.
// Returns the bytes mapped; 0 where the system cannot do this.
std::size_t MapLibraryCode(const std::vector<std::string_view>& names);

}  // namespace app
