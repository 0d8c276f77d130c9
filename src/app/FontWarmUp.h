#pragma once

#include <thread>

namespace app {

// Reads the system's font configuration on a helper thread while the
// application connects to the display; the first text the main window lays
// out then finds it ready. Joined (finish()) before any font is used, so the
// program's own work stays on one thread.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp() { finish(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  void finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace app
