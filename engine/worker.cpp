// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/worker.h"

#include <system_error>
#include <utility>

#include "engine/os_threads.h"

namespace engine {

Worker::~Worker() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ == started_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::uint64_t Worker::start(std::function<void()> job) {
  starter_processor_.store(platform::current_processor(), std::memory_order_relaxed);
  std::uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    ticket = ++started_;
  }
  if (thread_.joinable()) {
    changed_.notify_all();
    return ticket;
  }
  try {
    thread_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {  // no thread to be had: the job runs here
    std::function<void()> here;
    {
      std::lock_guard lock(mutex_);
      here = std::move(queue_.front());
      queue_.pop_front();
    }
    here();
    std::lock_guard lock(mutex_);
    ++done_;
  }
  return ticket;
}

void Worker::wait_for(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this, ticket] { return done_ >= ticket; });
}

bool Worker::wait_for(std::uint64_t ticket, std::chrono::microseconds patience) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, patience, [this, ticket] { return done_ >= ticket; });
}

bool Worker::finished(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  return done_ >= ticket;
}

bool Worker::queued(std::uint64_t ticket) const {
  // The queue holds the jobs after those begun: numbers started_ - size + 1 on.
  return ticket != 0 && ticket <= started_ && started_ - ticket < queue_.size();
}

bool Worker::cancel(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  if (!queued(ticket)) return false;
  queue_[queue_.size() - 1 - static_cast<std::size_t>(started_ - ticket)] = [] {};
  return true;
}

bool Worker::take_back(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  if (!queued(ticket)) return false;
  queue_.erase(queue_.end() - static_cast<std::ptrdiff_t>(started_ - ticket + 1), queue_.end());
  started_ = ticket - 1;
  return true;
}

void Worker::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_ == started_; });
}

bool Worker::idle() {
  std::lock_guard lock(mutex_);
  return done_ == started_;
}

void Worker::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // Where the system wakes a thread on the processor of the one that woke
    // it, this one would take the starting thread's processor (it converts
    // while this reads or writes beside it) as often as it gets a job: it
    // moves to another.
    if (const int starter = starter_processor_.load(std::memory_order_relaxed);
        moves_off_ && starter >= 0 && starter == platform::current_processor())
      platform::keep_off_processor(starter);
    job();
    lock.lock();
    ++done_;
    changed_.notify_all();
  }
}

}  // namespace engine
