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
  QSemaphore done;
  pool->start([&] {
    job();
    done.release();
  });
  done.acquire();
}

}  // namespace playback
