// Replays every input the fuzzers once found trouble with (fuzz/regressions):
// each must go through the engine quickly and without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "ExerciseFill.h"
#include "ExerciseMovie.h"
#include "HostileMovies.h"
#include "Resources.h"
#include "swf/Limits.h"

namespace {

struct Finding {
  QString name;
  bool read = false;
  QByteArray bytes;
};

// Every file in `folder` of fuzz/regressions.
QList<Finding> findings(const char* folder) {
  const QDir dir(QStringLiteral(TEVORA_SOURCE_DIR "/fuzz/regressions/") + QString::fromUtf8(folder));
  QList<Finding> all;
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile f(dir.filePath(name));
    const bool read = f.open(QIODevice::ReadOnly);
    all.append({name, read, read ? f.readAll() : QByteArray()});
  }
  return all;
}

// Runs `exercise` on every file in `folder` of fuzz/regressions, each
// within two seconds (in an optimised build): generous for a loaded
// machine, where the findings took seconds to minutes.
void replay(const char* folder, const std::function<void(const uint8_t*, size_t)>& exercise) {
  const auto files = findings(folder);
  ASSERT_FALSE(files.isEmpty());
  for (const Finding& f : files) {
    SCOPED_TRACE(f.name.toStdString());
    ASSERT_TRUE(f.read);
    const QByteArray& bytes = f.bytes;
    QElapsedTimer timer;
    timer.start();
    exercise(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    EXPECT_LT(timer.elapsed(), 2000 * timeScale());
  }
}

}  // namespace

TEST(FuzzRegressions, EveryMovieFindingPlaysSafelyAndQuickly) { replay("", exerciseMovie); }

TEST(FuzzRegressions, EveryFillFindingStaysInsideItsClip) { replay("fill", exerciseFill); }

// The fuzz target goes every way a movie can make the engine work: between
// them, the hostile movies and the findings meet every budget through it.
TEST(FuzzTarget, ReachesEveryBudget) {
  QList<QByteArray> inputs;
  for (const Finding& f : findings("")) inputs.append(f.bytes);
  std::vector<swfwriter::FeatureMovie> movies = swfwriter::allHostileMovies();
  movies.push_back(swfwriter::overdrawMovie());
  for (swfwriter::FeatureMovie& m : swfwriter::allFeatureMovies()) movies.push_back(std::move(m));
  for (const swfwriter::FeatureMovie& m : movies) {
    inputs.append(QByteArray(reinterpret_cast<const char*>(m.file.data()), static_cast<qsizetype>(m.file.size())));
  }
  MovieExercise reached;
  for (const QByteArray& input : inputs) {
    const MovieExercise r = exerciseMovie(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
    reached.tickBudgetMet = reached.tickBudgetMet || r.tickBudgetMet;
    reached.seekBudgetMet = reached.seekBudgetMet || r.seekBudgetMet;
    reached.frameCut = reached.frameCut || r.frameCut;
    reached.snapshotBytes = std::max(reached.snapshotBytes, r.snapshotBytes);
    reached.flatCacheBytes = std::max(reached.flatCacheBytes, r.flatCacheBytes);
  }
  EXPECT_TRUE(reached.tickBudgetMet);
  EXPECT_TRUE(reached.seekBudgetMet);
  EXPECT_TRUE(reached.frameCut);
  EXPECT_GT(reached.snapshotBytes, swf::limits::kMaxSnapshotBytes / 2);
  EXPECT_GT(reached.flatCacheBytes, 0u);
}
