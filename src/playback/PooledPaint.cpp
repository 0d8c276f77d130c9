#include "playback/PooledPaint.h"

#include <QSemaphore>
#include <QThreadPool>

namespace playback {

void runInPaintPool(const std::function<void()>& job) {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (pool->contains(QThread::currentThread())) {
    job();
    return;
  }
  // With every pool thread busy, waiting could take long: draw here instead.
  QSemaphore done;
  if (!pool->tryStart([&] {
        job();
        done.release();
      })) {
    job();
    return;
  }
  done.acquire();
}

}  // namespace playback
