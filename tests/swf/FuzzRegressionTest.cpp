// Replays every input the fuzzers once found trouble with (fuzz/regressions):
// each must go through the engine quickly and without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "ExerciseFill.h"
#include "ExerciseMovie.h"

namespace {

// Runs `exercise` on every file in `folder` of fuzz/regressions, each
// within two seconds: generous for a loaded machine, where the findings
// took seconds to minutes.
void replay(const char* folder, const std::function<void(const uint8_t*, size_t)>& exercise) {
  const QDir dir(QStringLiteral(TEVORA_SOURCE_DIR "/fuzz/regressions/") + QString::fromUtf8(folder));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QElapsedTimer timer;
    timer.start();
    exercise(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    EXPECT_LT(timer.elapsed(), 2000);
  }
}

}  // namespace

TEST(FuzzRegressions, EveryMovieFindingPlaysSafelyAndQuickly) { replay("", exerciseMovie); }

TEST(FuzzRegressions, EveryFillFindingStaysInsideItsClip) { replay("fill", exerciseFill); }
