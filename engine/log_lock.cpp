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

namespace {

using Clock = std::chrono::steady_clock;

// How long a lock file that its holder is removing may keep its name before
// the run takes the folder for one where no lock can be had: the removal
// takes a moment, and a holder killed in the middle of it leaves no such name.
constexpr std::chrono::seconds kBeingRemovedAtMost{5};

}  // namespace

LogLock::LogLock(const std::string& resolved_path, const std::string& name, ProgressDisplay& display,
                 const StopAsked& stop)
    : path_(lock_name_for(resolved_path)) {
  const Clock::time_point start = Clock::now();
  bool told = false;
  // Between two tries: the wait is told once, a stop looked at, the progress
  // window kept drawn.
  const auto pause = [&] {
    if (!told && Clock::now() - start >= std::chrono::seconds(1)) {
      display.waiting_for(name);
      told = true;
    }
    display.repaint_progress();
    if (stop && stop()) throw LockWaitStopped{};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  Clock::time_point removing_since{};
  for (;;) {
    platform::FileHandle file = platform::kNoFile;
    bool again = false;
    if (platform::open_lock(path_, file, again) != 0) {
      if (!again) return;  // nothing can be created here: on without a lock
      const Clock::time_point now = Clock::now();
      if (removing_since == Clock::time_point{}) removing_since = now;
      if (now - removing_since >= kBeingRemovedAtMost) return;
      pause();
      continue;
    }
    removing_since = {};
    platform::OwnedFile lock(file);
    bool taken = false;
    for (;;) {
      if (platform::try_lock(lock.get(), taken) != 0) {
        // No locks here (a share, a filesystem without them): on without
        // one, and nothing of it left behind.
        lock.reset();
        platform::remove_file(path_);
        return;
      }
      if (taken) break;
      pause();
    }
    // The holder before removed the file while this run waited on it: the
    // lock is taken again, on the file now at the name.
    if (!platform::lock_still_named(lock.get(), path_)) continue;
    file_ = lock.release();
    return;
  }
}

LogLock::~LogLock() {
  if (held()) platform::release_lock(file_, path_);
}

}  // namespace engine
