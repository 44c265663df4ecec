// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_OS_WAITING_H
#define TORVANE_ENGINE_OS_WAITING_H

// What a follower waits on: the notices of a folder (Linux's inotify;
// Windows' change notifications), a datagram or another thread's wake-up,
// the time, and the requests to stop (Linux's signalfd; Windows' console
// handler).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/os_network.h"  // a socket waited on

namespace engine {
namespace platform {

/// What one thread gives another's ChangeWaiter to wake it (as a datagram
/// does): notify() from any thread; the waiter's wait() then returns
/// Wake::Datagram, and clear() makes it quiet again.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;
  void notify();
  void clear();
  std::intptr_t handle() const { return handle_; }

 private:
  std::intptr_t handle_ = -1;
};

/// What a run that follows a file waits on between two changes: a notice
/// that something in the file's folder changed, the time, or a request to
/// stop (Ctrl+C, SIGTERM and SIGHUP; on Windows Ctrl+C, Ctrl+Break, the
/// console closed, a logoff or a shutdown). A request never breaks off what
/// runs between two waits: on POSIX the signals are held back until the
/// next wait (make this before any thread, which takes that over); on
/// Windows the console's handler waits, for the time the system gives it,
/// until the change under way has ended. One at a time in a process.
class ChangeWaiter {
 public:
  ChangeWaiter();
  ~ChangeWaiter();
  ChangeWaiter(const ChangeWaiter&) = delete;
  ChangeWaiter& operator=(const ChangeWaiter&) = delete;

  /// Watches `folder` from now on, beside the folders watched already, when
  /// it can (a folder that does not exist yet is tried again at each wait);
  /// without notices, only the time wakes. On Windows a wait takes
  /// kMostFolders folders' notices at most: the folders after those wake
  /// nothing (only the time looks at their files).
  void watch(const std::string& folder);
#ifdef _WIN32
  static constexpr std::size_t kMostFolders = 62;  // MAXIMUM_WAIT_OBJECTS less the stop and the datagrams
#endif
  /// Wakes too when a datagram reaches `socket`.
  void watch(const DatagramSocket& socket);
  /// Wakes too when `wakeup` is notified (in place of a socket).
  void watch(const Wakeup& wakeup);
  enum class Wake { Notice, Time, Stop, Datagram };
  /// Waits up to `milliseconds` (from the first notice, the notices that
  /// follow at once taken with it).
  Wake wait(int milliseconds);
  /// Whether a stop has been asked for, without waiting: also between two
  /// waits (a run waiting for another writer's lock looks at it).
  bool stop_asked() const;

 private:
  void try_watch();
  std::vector<std::string> folders_;  // each once
#ifdef _WIN32
  std::vector<void*> changes_;  // each folder's change notification's handle (null: not watched)
  void* datagrams_ = nullptr;  // the socket's event, or a Wakeup's
  bool owns_datagrams_ = true;
#else
  int notices_ = -1, signals_ = -1, socket_ = -1;
  std::vector<int> watches_;  // each folder's watch (-1: not watched)
#endif
};

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_OS_WAITING_H
