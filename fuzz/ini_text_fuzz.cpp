// Reads and edits arbitrary bytes as INI text; a write must read back.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "settings/AnsiCodec.h"
#include "settings/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first three calls only have to finish without crashing; their results are dropped.
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  (void)settings::IniText::find(text, "songer", "s1");
  (void)settings::IniText::sectionValues(text, "songer");
  (void)settings::fromAnsi(text.left(200));
  // Whatever the text holds, skinid in section setting must then read back as exactly 7, or the
  // run traps.
  const QByteArray edited = settings::IniText::withValue(text, "setting", "skinid", "7");
  const auto back = settings::IniText::find(edited, "setting", "skinid");
  if (!back || *back != "7") __builtin_trap();
  return 0;
}
