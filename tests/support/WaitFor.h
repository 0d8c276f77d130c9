#pragma once

#include <QDeadlineTimer>
#include <QTest>

// Runs the event loop until `condition` holds or `timeoutMs` passes; returns
// whether it holds. For use inside EXPECT_TRUE / ASSERT_TRUE.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return condition();
    QTest::qWait(5);
  }
  return true;
}
