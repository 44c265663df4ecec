// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LOG_LOCK_H
#define TORVANE_ENGINE_LOG_LOCK_H

#include <functional>
#include <string>

#include "engine/os_files.h"

namespace engine {

class ProgressDisplay;

/// The lock file of the file at `resolved_path` (a name with every link
/// followed): beside it, named for it, "." + its name + ".lock". It is there
/// only while a run holds it (or after a run killed while it held it, until
/// the next run lets it go), and no name of a run's temporary file is like it.
std::string lock_name_for(const std::string& resolved_path);

/// Asked while a run waits for another one's lock, a few times a second:
/// true gives the wait up.
using StopAsked = std::function<bool()>;

/// Thrown by LogLock when its wait was given up (StopAsked): the run ends
/// with nothing written.
struct LockWaitStopped {};

/// A run's hold on the file it writes, from before it first looks at the
/// file's name until after its new file took that name, so that two runs
/// writing one file take turns, each reading what the one before wrote. The
/// lock file is removed when the lock is let go; the system frees the lock
/// when the run ends, however it ends (a run killed leaves the file, which
/// the next run to hold it removes). It serves the runs of one machine: the
/// locks of a network share do not reach other machines.
class LogLock {
 public:
  /// Waits until no other run holds the lock of `resolved_path`, telling
  /// `display` once when that has taken a second (naming `name`, the file as
  /// the user gave it), and takes it; throws LockWaitStopped when `stop`
  /// says so while it waits. Where no lock can be had (a folder where
  /// nothing can be created, a share without locks), the run goes on
  /// without one, and its writing says what fails.
  LogLock(const std::string& resolved_path, const std::string& name, ProgressDisplay& display,
          const StopAsked& stop = {});
  ~LogLock();
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  bool held() const { return file_ != platform::kNoFile; }

 private:
  std::string path_;
  platform::FileHandle file_ = platform::kNoFile;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_LOG_LOCK_H
