// Reading the settings file: 1,000 GetFile calls on a 200-key file must take
// under 0.1 s. "limit_ratio" is the time of 1,000 calls divided by 0.1 s.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/cIniFile.h"

namespace {

constexpr int kCalls = 1000;
constexpr double kLimitSeconds = 0.1;

// 200 keys in four sections, the shape of a well-used setting.ini.
QString writeSettings(const QTemporaryDir& dir) {
  QByteArray text;
  for (int s = 0; s < 4; ++s) {
    text += "[section" + QByteArray::number(s) + "]\r\n";
    for (int k = 0; k < 50; ++k) {
      text += "key" + QByteArray::number(k) + "=value number " + QByteArray::number(s * 50 + k) +
              " \xD6\xDC\xBD\xDC\xC2\xD7 /home/user/movies\r\n";
    }
  }
  const QString path = dir.filePath(QStringLiteral("setting.ini"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

void BM_GetFile1000(benchmark::State& state) {
  QTemporaryDir dir;
  cIniFile ini;
  ini.setINIFile(writeSettings(dir));
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      const QString section = QStringLiteral("section%1").arg(i % 4);
      const QString key = QStringLiteral("key%1").arg(i % 50);
      benchmark::DoNotOptimize(ini.GetFile(section, key));
    }
  }
  state.counters["limit_ratio"] =
      benchmark::Counter(kLimitSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetFile1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
