#pragma once

// Time and memory as tests may judge them.

#include <QFile>
#include <cstddef>

// How many times longer than an optimised build this build may take:
// unoptimised and sanitized builds are many times slower. The environment
// variable TEVORA_TEST_TIME_SCALE overrides it.
inline double timeScale() {
  bool ok = false;
  const double fromEnvironment = qEnvironmentVariable("TEVORA_TEST_TIME_SCALE").toDouble(&ok);
  if (ok && fromEnvironment > 0) return fromEnvironment;
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  return 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 10;
#endif
#endif
  return 1;
}

// Whether the process's resident memory says what the code under test
// takes: a sanitizer keeps freed memory for a while and adds its own.
inline bool residentMemoryIsMeaningful() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#endif
#endif
  return true;
}

// The process's resident memory now, and at its peak, in bytes (Linux).
inline size_t memoryFigure(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toULongLong() * 1024;
  }
  return 0;
}
inline size_t residentBytes() { return memoryFigure("VmRSS:"); }
inline size_t peakResidentBytes() { return memoryFigure("VmHWM:"); }
// Starts the peak over from what is resident now; false where the system
// does not allow it (the peak then counts from the start of the process).
inline bool resetPeakResident() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
