// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/log_lock.h"

#include <chrono>
#include <thread>

#include "engine/file_paths.h"
#include "engine/progress_display.h"

namespace engine {

std::string lock_name_for(const std::string& resolved_path) {
  const std::size_t name = file_name_start(resolved_path);
  return resolved_path.substr(0, name) + "." + resolved_path.substr(name) + ".lock";
}

LogLock::LogLock(const std::string& resolved_path, const std::string& name, ProgressDisplay& display) {
  platform::FileHandle file = platform::kNoFile;
  if (platform::open_lock(lock_name_for(resolved_path), file) != 0) return;
  platform::OwnedFile lock(file);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  bool told = false;
  for (;;) {
    bool taken = false;
    if (platform::try_lock(lock.get(), taken) != 0) return;  // no locks here: on without one
    if (taken) break;
    if (!told && Clock::now() - start >= std::chrono::seconds(1)) {
      display.waiting_for(name);
      told = true;
    }
    // The other run's turn: looked at again soon, the progress window kept drawn.
    display.repaint_progress();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  file_ = std::move(lock);
}

}  // namespace engine
