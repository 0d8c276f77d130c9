// Replays every file the fuzzer once found trouble with (fuzz/regressions):
// each must load, play, seek and draw quickly and without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "ExerciseFill.h"
#include "ExerciseMovie.h"

TEST(FuzzRegressions, EveryFindingPlaysSafelyAndQuickly) {
  const QDir dir(QStringLiteral(TEVORA_SOURCE_DIR "/fuzz/regressions"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QElapsedTimer timer;
    timer.start();
    exerciseMovie(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    // Generous for a loaded machine; the findings took seconds to minutes.
    EXPECT_LT(timer.elapsed(), 2000);
  }
}

TEST(FuzzRegressions, EveryFillFindingStaysInsideItsClip) {
  const QDir dir(QStringLiteral(TEVORA_SOURCE_DIR "/fuzz/regressions/fill"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    exerciseFill(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  }
}
