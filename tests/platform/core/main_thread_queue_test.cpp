// The main-thread queue: work posted from any thread runs on the main thread, in order, at the
// start of the next frame, and a new engine drops what an earlier one left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/main_thread_queue.h"
#include "support/test_support.h"

using platform::MainThreadQueue;

namespace {

TEST(MainThreadQueueTest, TasksRunInOrderOnlyWhenDrainedAndTheirOwnPostsWait) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([&] {
    ran.push_back(2);
    queue.Post([&] { ran.push_back(3); });  // a follow-up waits for the next drain
  });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue.Pending(), 2u);
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, ClearDropsWaitingTasksUnrun) {
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([&] { ++ran; });
  queue.Clear();
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(ran, 0);
}

class MainThreadQueueEngineTest : public testing_support::EngineTest {};

TEST_F(MainThreadQueueEngineTest, WorkersResultsReachTheMainThreadAtTheNextFrame) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> results;
  std::atomic<int> wrongThread{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < 25; ++i) {
        MainThreadQueue::Main().Post([&, w] {
          if (std::this_thread::get_id() != mainThread) ++wrongThread;
          results.push_back(w);  // no lock: only the main thread ever touches it
        });
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_TRUE(results.empty()) << "nothing runs between frames";
  engine().Step(1.0f / 60.0f);
  EXPECT_EQ(results.size(), 100u);
  EXPECT_EQ(wrongThread, 0);
  engine().Step(1.0f / 60.0f);
  EXPECT_EQ(results.size(), 100u) << "each task runs once";
}

TEST_F(MainThreadQueueEngineTest, ANewEngineDropsTasksAnEarlierOneLeft) {
  int ran = 0;
  engine().PostToMainThread([&] { ++ran; });
  TearDown();
  platform::Engine next;
  next.Step(1.0f / 60.0f);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(MainThreadQueue::Main().Pending(), 0u);
}

}  // namespace
