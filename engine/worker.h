// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_WORKER_H
#define TORVANE_ENGINE_WORKER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// A thread beside the caller's that runs jobs one after another, in the
/// order they were started, so that reading ahead and writing out go on while
/// the caller converts. The thread starts with the first job and ends with
/// the worker, once every job is done.
class Worker {
 public:
  Worker() = default;
  /// `moves_off`: whether the thread moves off the processor of the thread
  /// that starts its jobs when it finds itself there (by default it does).
  explicit Worker(bool moves_off) : moves_off_(moves_off) {}
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  /// Queues `job`, which must not throw; returns its number (from 1 on).
  std::uint64_t start(std::function<void()> job);

  /// Returns once job number `ticket` (and every one before it) is done.
  void wait_for(std::uint64_t ticket);
  /// The same, waiting at most `patience`: true when it is done.
  bool wait_for(std::uint64_t ticket, std::chrono::microseconds patience);
  /// Whether job number `ticket` (and every one before it) is done.
  bool finished(std::uint64_t ticket);

  /// Where job number `ticket` has not begun to run: true, and it never
  /// runs (its number stays taken, and the jobs after it run as they would).
  /// False, and nothing changes, where it is running or done.
  bool cancel(std::uint64_t ticket);

  /// Takes job number `ticket` and every one started after it back, where
  /// none of them has begun to run: true then, and they never run (the next
  /// job started gets number `ticket`). False, and nothing changes, where it
  /// is running or done.
  bool take_back(std::uint64_t ticket);
  /// Returns once every job started is done; at once when there is none.
  void wait();

  /// True when no job is queued or running.
  bool idle();

 private:
  void serve();
  /// Whether job number `ticket` is queued and has not begun (the lock held).
  bool queued(std::uint64_t ticket) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::uint64_t started_ = 0;  // jobs started so far
  std::uint64_t done_ = 0;     // jobs done so far
  bool stopping_ = false;
  std::atomic<int> starter_processor_{-1};  // where the thread that starts jobs ran last
  bool moves_off_ = true;  // see the constructor
  std::thread thread_;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_WORKER_H
