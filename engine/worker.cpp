#include "engine/worker.h"

#include <system_error>
#include <utility>

namespace engine {

Worker::~Worker() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void Worker::start(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    pending_ = true;
  }
  if (thread_.joinable()) {
    changed_.notify_all();
    return;
  }
  try {
    thread_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {  // no thread to be had: the job runs here
    std::function<void()> here = std::move(job_);
    here();
    std::lock_guard lock(mutex_);
    pending_ = false;
  }
}

void Worker::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_; });
}

bool Worker::idle() {
  std::lock_guard lock(mutex_);
  return !pending_;
}

void Worker::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    if (pending_) {
      std::function<void()> job = std::move(job_);
      lock.unlock();
      job();
      lock.lock();
      pending_ = false;
      changed_.notify_all();
    } else {
      return;
    }
  }
}

}  // namespace engine
