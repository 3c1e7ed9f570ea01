#pragma once
// MainThreadQueue carries work from service worker threads to the game's main thread: a worker
// posts a task, the engine runs every posted task at the start of the next frame, so game
// code and its objects are only ever touched from the main thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
 public:
  /// The queue the current Engine drains once a frame; it lives for the whole process, so a
  /// worker may post to it at any time. A new Engine drops what an earlier one left.
  static MainThreadQueue& Main();

  /// Queues `task` to run on the main thread; callable from any thread.
  void Post(std::function<void()> task);
  /// Runs, in order, every task posted before the call and returns how many ran; tasks they
  /// post run at the next drain. Main thread only.
  size_t Drain();
  /// Drops every waiting task without running it.
  void Clear();
  /// Tasks waiting for the next drain.
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace platform
