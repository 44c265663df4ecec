#ifndef TORVANE_ENGINE_WORKER_H
#define TORVANE_ENGINE_WORKER_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// A thread beside the caller's that runs one job at a time, so that reading
/// ahead and writing out go on while the caller converts. The thread starts
/// with the first job and ends with the worker.
class Worker {
 public:
  Worker() = default;
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  /// Runs `job` on the worker's thread; a job started before must be done
  /// (see wait()). The job must not throw.
  void start(std::function<void()> job);

  /// Returns once the last job started is done; at once when there is none.
  void wait();

  /// True when no job is queued or running.
  bool idle();

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool pending_ = false;  // a job is queued or running
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_WORKER_H
