// The local analytics, remote-configuration and bootstrap services against a real HTTP server
// on 127.0.0.1: fetches with their failures, time-out and ETag; batched uploads with retry and
// back-off; nothing lost when the uploader is killed; the store's cap, age limit and event limits.
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "loopback_server.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/event_queue.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_services_bootstrap.h"

using namespace platform;
using testing_support::LoopbackServer;
using namespace std::chrono_literals;

namespace {

// A folder of its own per test, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    // The random suffix keeps tests that run at the same time out of each other's folders.
    path_ = std::filesystem::temp_directory_path() / ("reelhand_services_" + EventQueue::RandomId());
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The overload that takes an error_code reports a failed removal there instead of throwing,
    // which would end the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // caller opens the file.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }

 private:
  std::filesystem::path path_;
};

// What the collector side of a test server saw: every upload line by event id.
struct Collected {
  // Guards the members below, because the handler fills them on a server thread while the test
  // reads them. Tests that read without it do so only once the queue is idle.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<nlohmann::json>> requests;
  // A multiset, so an event delivered twice raises the size instead of vanishing as it would in a
  // set.
  std::multiset<std::string> eventIds;
  int failuresLeft = 0;  // answer 500 this many times first
  // Counts refused requests as well as accepted ones, unlike requests, which holds accepted
  // batches only.
  int answered = 0;

  // Waits until count requests have been answered, the 500s included: with failuresLeft = 2, the
  // first accepted upload is request 3. Returns false when the limit passes first. The predicate
  // is tested before sleeping, so requests answered earlier are not missed.
  bool WaitForRequests(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return answered >= count; });
  }
};

void ServeCollector(LoopbackServer& s, Collected& c) {
  s.server().Post("/events", [&c](const httplib::Request& req, httplib::Response& res) {
    // Held for the whole answer, so a waiting test never sees the count raised without the lines
    // that belong to it.
    std::lock_guard lock(c.mutex);
    ++c.answered;
    // A refused upload is counted but its body is not recorded. eventIds therefore holds only what
    // the uploader was told had arrived, and a later retry of the same events is no duplicate.
    if (c.failuresLeft > 0) {
      --c.failuresLeft;
      res.status = 500;
    } else {
      std::vector<nlohmann::json> lines;
      std::istringstream in(req.body);
      // The body carries one JSON object per line, and each must have a string event_id.
      for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
        c.eventIds.insert(lines.back()["event_id"].get<std::string>());
      }
      c.requests.push_back(lines);
      res.status = 200;
    }
    c.changed.notify_all();
  });
}

// ---- remote configuration ----------------------------------------------------------------

// Starts a fetch, waits for its worker and runs its continuation as the main thread would.
LastFetchStatus Fetch(LocalRemoteConfig& config) {
  bool done = false;
  // With 0s a second fetch straight after the first still goes to the server, which the ETag test
  // relies on. The callback may hold a reference to done because the drain below runs it before
  // this function returns.
  config.FetchAsync(0s, [&done](FetchTask task) { done = task.isCompleted; });
  // Must come before the drain: the worker queues the continuation, so draining while it is still
  // busy could find nothing to run and leave done false.
  EXPECT_TRUE(config.WaitIdle(10s));
  MainThreadQueue::Main().Drain();
  EXPECT_TRUE(done) << "the continuation runs on the main thread's drain";
  return config.GetInfo().lastFetchStatus;
}

void Activate(LocalRemoteConfig& config) {
  // Whether anything was activated is ignored here; the tests judge that by the values they read
  // afterwards.
  config.ActivateAsync([](bool) {});
  MainThreadQueue::Main().Drain();
}

TEST(LocalRemoteConfigTest, FetchedValuesApplyOnActivationAndSurviveALaunchWithoutNetwork) {
  LoopbackServer server;
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"time_delay_show_ads": "45.5", "count": 3})", "application/json");
  });
  ASSERT_TRUE(server.Start());
  TempFolder folder;
  {
    // Lives in an inner scope so that it is gone before a second instance opens the same state
    // file, as between two launches.
    LocalRemoteConfig config({server.Url("/config"), folder.File("state.json"), false, 60});
    EXPECT_EQ(config.GetInfo().lastFetchStatus, LastFetchStatus::NoFetchYet);
    // The default "60" differs from the served "45.5", so each read shows which layer answered.
    // The key other exists only as a default and count only on the server, which covers both
    // one-sided cases.
    config.SetDefaultsAsync({{"time_delay_show_ads", "60"}, {"other", "d"}}, [] {});
    EXPECT_EQ(Fetch(config), LastFetchStatus::Success);
    EXPECT_EQ(config.GetValue("time_delay_show_ads"), "60") << "fetched, not yet active";
    Activate(config);
    EXPECT_EQ(config.GetValue("time_delay_show_ads"), "45.5");
    // The server sends the number 3, not a string; values are read back as text whatever their
    // JSON type.
    EXPECT_EQ(config.GetValue("count"), "3");
    EXPECT_EQ(config.GetValue("other"), "d");
    EXPECT_GT(config.GetInfo().fetchTime.time_since_epoch().count(), 0);
  }
  server.Stop();
  // The next launch has no network: it starts from the values activated last time.
  LocalRemoteConfig next({server.Url("/config"), folder.File("state.json"), true, 60});
  EXPECT_EQ(next.GetValue("time_delay_show_ads"), "45.5");
  // Success before this instance has fetched anything: the status of the last fetch comes from the
  // state file along with the values.
  EXPECT_EQ(next.GetInfo().lastFetchStatus, LastFetchStatus::Success);
  // Fails both because the instance is offline and because the server has stopped.
  EXPECT_EQ(Fetch(next), LastFetchStatus::Failure);
  EXPECT_EQ(next.GetValue("time_delay_show_ads"), "45.5") << "a failed fetch changes nothing";
}

TEST(LocalRemoteConfigTest, TheETagIsSentBackAndANotModifiedAnswerKeepsTheValues) {
  LoopbackServer server;
  std::vector<std::string> seen;
  server.server().Get("/config", [&seen](const httplib::Request& req, httplib::Response& res) {
    seen.push_back(req.get_header_value("If-None-Match"));
    // The quotation marks are part of the tag and have to come back exactly as they were sent.
    if (req.get_header_value("If-None-Match") == "\"v1\"") {
      res.status = 304;
      return;
    }
    res.set_header("ETag", "\"v1\"");
    res.set_content(R"({"k": "fresh"})", "application/json");
  });
  ASSERT_TRUE(server.Start());
  LocalRemoteConfig config({server.Url("/config"), "", false, 60});
  EXPECT_EQ(Fetch(config), LastFetchStatus::Success);
  // This one is answered with 304, which counts as a success. Activation waits until after it, so
  // finding "fresh" below shows that an answer without a body does not discard values that were
  // fetched but not yet activated.
  EXPECT_EQ(Fetch(config), LastFetchStatus::Success);
  Activate(config);
  EXPECT_EQ(config.GetValue("k"), "fresh");
  // An ASSERT, because the lines below index into the vector.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "");
  EXPECT_EQ(seen[1], "\"v1\"");
}

TEST(LocalRemoteConfigTest, ServerErrorsGarbageAndBadAddressesAreFailures) {
  LoopbackServer server;
  server.server().Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.server().Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not json", "text/html");
  });
  server.server().Get("/array", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"(["a"])", "application/json");
  });
  server.server().Get("/nested", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"a": {"b": 1}})", "application/json");
  });
  ASSERT_TRUE(server.Start());
  // Each address fails at a different stage: an error status, a body that is not JSON, JSON that
  // is not an object, an object holding a nested value, an unsupported scheme, no address, and a
  // file that does not exist.
  for (const std::string& url : std::vector<std::string>{
           server.Url("/500"), server.Url("/garbage"), server.Url("/array"), server.Url("/nested"),
           std::string("ftp://example/x"), std::string(""), std::string("file:///nonexistent/reelhand/config.json")}) {
    SCOPED_TRACE(url);
    LocalRemoteConfig config({url, "", false, 60});
    // Uses the key that the /nested document also contains, so a document accepted in part would
    // show up as a changed value.
    config.SetDefaultsAsync({{"a", "default"}}, [] {});
    EXPECT_EQ(Fetch(config), LastFetchStatus::Failure);
    Activate(config);
    // Activating after a failed fetch must leave the defaults in charge.
    EXPECT_EQ(config.GetValue("a"), "default");
  }
}

TEST(LocalRemoteConfigTest, ASlowServerTimesOut) {
  LoopbackServer server;
  std::mutex mutex;
  std::condition_variable release;
  bool released = false;
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex);
    // The handler holds its answer far longer than the client's limit of 1 s, so the client gives
    // up first. Testing the flag makes a release that comes before the wait count as well.
    release.wait_for(lock, 5s, [&] { return released; });  // bounded: the test releases it
    res.set_content(R"({"k": "late"})", "application/json");
  });
  ASSERT_TRUE(server.Start());
  LocalRemoteConfig config({server.Url("/slow"), "", false, /*timeoutSeconds=*/1});
  EXPECT_EQ(Fetch(config), LastFetchStatus::Failure);
  {
    std::lock_guard lock(mutex);
    // Set under the mutex, so the handler cannot test the flag, miss the notification and then
    // sleep on to its limit.
    released = true;
  }
  // Lets the handler finish now; otherwise stopping the server at the end of the test would have
  // to sit out the rest of its wait.
  release.notify_all();
  Activate(config);
  // The late document must not slip in after the time-out. A key with neither a fetched value nor
  // a default reads as an empty string.
  EXPECT_EQ(config.GetValue("k"), "");
}

TEST(LocalRemoteConfigTest, AFileAddressServesTheDocumentFromDisk) {
  TempFolder folder;
  // The value is itself JSON text stored as a string. It must come out with one level of escaping
  // removed and not be parsed any further.
  folder.Write("config.json", R"({"www_level": "{\"version\":1}"})");
  // Offline rules out the network only, so a file address still works.
  LocalRemoteConfig config({"file://" + folder.File("config.json"), "", /*offline=*/true, 60});
  EXPECT_EQ(Fetch(config), LastFetchStatus::Success);
  Activate(config);
  EXPECT_EQ(config.GetValue("www_level"), R"({"version":1})");
}

// ---- analytics upload --------------------------------------------------------------------

EventQueueOptions Options(const std::string& url, const std::string& db = "") {
  EventQueueOptions o;
  o.uploadUrl = url;
  o.databasePath = db;
  o.appId = "test-app";
  o.uploadInterval = std::chrono::hours(1);  // only a Flush sends, unless the test says so
  // Short waits, so that retries land well inside the time limits of the tests.
  o.firstBackoff = 20ms;
  o.maxBackoff = 100ms;
  return o;
}

TEST(EventQueueTest, AFlushUploadsEverythingInBatchesOfFlatLinesThenEmptiesTheStore) {
  LoopbackServer server;
  Collected collected;
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  EventQueueOptions o = Options(server.Url("/events"));
  // Seven events in batches of three make requests of 3, 3 and 1 lines, so the last one shows that
  // a part-filled batch is sent too.
  o.batchSize = 3;
  EventQueue queue(o);
  queue.SetUserId("u1");
  for (int i = 0; i < 7; ++i) queue.Add("play_level_00" + std::to_string(i), {{"n", i}});
  ASSERT_TRUE(queue.WaitIdle(5s));
  EXPECT_EQ(queue.Stored().size(), 7u);
  EXPECT_EQ(collected.answered, 0) << "no upload before the interval or a flush";
  queue.Flush();
  // Once the queue is idle it has received its answers, so the handler is done writing and the
  // checks below read collected without its mutex.
  ASSERT_TRUE(queue.WaitIdle(10s));
  ASSERT_EQ(collected.requests.size(), 3u);
  EXPECT_EQ(collected.requests[0].size(), 3u);
  EXPECT_EQ(collected.requests[2].size(), 1u);
  const nlohmann::json& first = collected.requests[0][0];
  EXPECT_EQ(first["name"], "play_level_000");
  EXPECT_EQ(first["service"], "main");
  EXPECT_EQ(first["app_id"], "test-app");
  EXPECT_EQ(first["user_id"], "u1");
  // The parameters travel as a JSON string inside the line, which keeps the line flat, so they
  // need a second parse.
  EXPECT_EQ(nlohmann::json::parse(first["params"].get<std::string>())["n"], 0);
  EXPECT_TRUE(first["time_ms"].is_number_integer());
  EXPECT_TRUE(queue.Stored().empty());
}

TEST(EventQueueTest, AFailedUploadKeepsTheEventsAndIsRetriedAfterABackOff) {
  LoopbackServer server;
  Collected collected;
  collected.failuresLeft = 2;
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  EventQueue queue(Options(server.Url("/events")));
  for (int i = 0; i < 4; ++i) queue.Add("video_click_all_game", nlohmann::json::object());
  queue.Flush();
  ASSERT_TRUE(collected.WaitForRequests(3, 10s)) << "two 500s, then the retry that lands";
  // The collector counts a request before its answer reaches the queue. Without this wait the
  // store could still hold events that have already been delivered.
  ASSERT_TRUE(queue.WaitIdle(5s));
  // Four ids in a multiset mean that nothing was lost and nothing was accepted twice.
  EXPECT_EQ(collected.eventIds.size(), 4u);
  EXPECT_TRUE(queue.Stored().empty());
  // Only accepted uploads count: three requests were answered, two of them with 500.
  EXPECT_EQ(queue.Uploads(), 1u);
}

TEST(EventQueueTest, EventsOfAKilledUploaderArriveExactlyOnceAfterTheRestart) {
  LoopbackServer server;
  Collected collected;
  // More refusals than the short life of the first queue can use up, so none of its uploads gets
  // through.
  collected.failuresLeft = 1000;  // the collector is down
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  TempFolder folder;
  std::set<std::string> written;
  {
    EventQueue queue(Options(server.Url("/events"), folder.File("main.sqlite")));
    for (int i = 0; i < 5; ++i) queue.Add("win_level_00" + std::to_string(i), nlohmann::json::object());
    queue.Flush();
    // Becomes idle although the events are still stored and a retry is due: idle means no work at
    // this moment, not that everything was sent.
    ASSERT_TRUE(queue.WaitIdle(5s));
    // Remembers the ids, which must stay the same across the restart for the comparison at the end
    // to hold.
    for (const StoredEvent& e : queue.Stored()) written.insert(e.eventId);
  }  // killed mid back-off
  // Collected in a set, so five entries also prove that the ids differ from one another.
  EXPECT_EQ(written.size(), 5u);
  {
    // The server is still running, so its handler could be reading the counter on another thread.
    std::lock_guard lock(collected.mutex);
    collected.failuresLeft = 0;
  }
  // Opens the same database file. The five events are there before anything is added, so they can
  // only come from disk.
  EventQueue restarted(Options(server.Url("/events"), folder.File("main.sqlite")));
  EXPECT_EQ(restarted.Stored().size(), 5u);
  restarted.Flush();
  ASSERT_TRUE(restarted.WaitIdle(10s));
  std::lock_guard lock(collected.mutex);
  // Equal sets show that no event is missing and none is foreign; the size of the multiset below
  // then rules out repeats.
  EXPECT_EQ(std::set<std::string>(collected.eventIds.begin(), collected.eventIds.end()), written);
  EXPECT_EQ(collected.eventIds.size(), 5u) << "each exactly once";
}

TEST(EventQueueTest, TheUploadIntervalSendsWithoutAFlush) {
  LoopbackServer server;
  Collected collected;
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  EventQueueOptions o = Options(server.Url("/events"));
  // Replaces the hour set by Options. No Flush is called, so the timer alone can cause the upload.
  o.uploadInterval = 50ms;
  EventQueue queue(o);
  queue.Add("sum_app_open", nlohmann::json::object());
  ASSERT_TRUE(collected.WaitForRequests(1, 10s));
  // The queue is still alive with its timer running, so the lock is needed here even though the
  // request has arrived.
  std::lock_guard lock(collected.mutex);
  EXPECT_EQ(collected.eventIds.size(), 1u);
}

TEST(EventQueueTest, TheStoreIsCappedOldestFirstAndOldEventsAreNotUploaded) {
  LogCapture log;
  {
    EventQueueOptions o = Options("");  // no address: everything stays
    // Five events against a cap of three: e0 and e1 go, e2 becomes the oldest one kept, and
    // Dropped reports 2.
    o.maxStoredEvents = 3;
    EventQueue queue(o);
    for (int i = 0; i < 5; ++i) queue.Add(fmt::format("e{}", i), nlohmann::json::object());
    ASSERT_TRUE(queue.WaitIdle(5s));
    const std::vector<StoredEvent> kept = queue.Stored();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().name, "e2");
    EXPECT_EQ(queue.Dropped(), 2u);
    EXPECT_TRUE(log.Contains("dropped"));
  }
  LoopbackServer server;
  Collected collected;
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  EventQueue queue(Options(server.Url("/events")));
  // The third argument sets the event's time, here 262,800,000 ms before now, so that the age
  // limit can be tested without waiting.
  queue.Add("stale", nlohmann::json::object(), EventQueue::NowMs() - 73LL * 3600 * 1000);
  queue.Add("fresh", nlohmann::json::object());
  queue.Flush();
  ASSERT_TRUE(queue.WaitIdle(10s));
  // One request with one line: the stale event is left out of the batch, and it is counted as
  // dropped below.
  ASSERT_EQ(collected.requests.size(), 1u);
  ASSERT_EQ(collected.requests[0].size(), 1u);
  EXPECT_EQ(collected.requests[0][0]["name"], "fresh");
  EXPECT_EQ(queue.Dropped(), 1u);
}

TEST(EventQueueTest, OfflineKeepsEverythingOnTheDevice) {
  LoopbackServer server;
  Collected collected;
  ServeCollector(server, collected);
  ASSERT_TRUE(server.Start());
  EventQueueOptions o = Options(server.Url("/events"));
  // The address is a working one, so only this flag holds the upload back.
  o.offline = true;
  EventQueue queue(o);
  queue.Add("e", nlohmann::json::object());
  queue.Flush();
  ASSERT_TRUE(queue.WaitIdle(5s));
  // Zero also rules out an attempt that was refused, since refused requests are counted too.
  EXPECT_EQ(collected.answered, 0);
  EXPECT_EQ(queue.Stored().size(), 1u);
}

// ---- the services over the queue ---------------------------------------------------------

TEST(LocalAnalyticsTest, BrokenEventsAreDroppedWithAnErrorLineNeverThrown) {
  struct Case {
    std::string name;
    std::vector<AnalyticsParameter> params;
    bool kept;
  };
  std::vector<AnalyticsParameter> many;
  // Every name and value is acceptable by itself, so only the number of parameters, 26, can get
  // the event dropped.
  for (int i = 0; i < 26; ++i) many.push_back({fmt::format("p{}", i), 1.0});
  // The pairs sit on either side of a limit: a name of 40 characters is kept and one of 41
  // dropped, a text value of 100 is kept and one of 101 dropped. The other refusals are an empty
  // name, a leading digit, a space, the prefixes firebase_ and ga_, and a hyphen in a parameter
  // name.
  const std::vector<Case> cases = {
      {"play_level_009", {}, true},
      {"inter_show_all_game_sucess_SelectLevel", {}, true},
      {std::string(40, 'a'), {}, true},
      {std::string(41, 'a'), {}, false},
      {"", {}, false},
      {"9lives", {}, false},
      {"has space", {}, false},
      {"firebase_x", {}, false},
      {"ga_x", {}, false},
      {"ad_impression", {{"value", 0.0015}, {"currency", std::string("USD")}}, true},
      {"ok", {{"text", std::string(100, 'x')}}, true},
      {"ok", {{"text", std::string(101, 'x')}}, false},
      {"ok", {{"bad-name", 1.0}}, false},
      {"ok", many, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance for each case, so that the stored count belongs to this case alone.
    LocalAnalytics analytics(Options(""));
    // Begins after the service is constructed, so only lines from logging the event are counted.
    LogCapture log;
    EXPECT_NO_THROW(analytics.LogEvent(c.name, c.params));
    ASSERT_TRUE(analytics.Queue().WaitIdle(5s));
    EXPECT_EQ(analytics.Queue().Stored().size(), c.kept ? 1u : 0u);
    // A refused event gives exactly one error line, and a kept one gives none.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), c.kept ? 0 : 1);
  }
}

TEST(LocalAnalyticsTest, TheSecondaryUserIdIsCreatedOnceAndKept) {
  TempFolder folder;
  std::string first;
  {
    LocalSecondaryAnalytics s(Options("", folder.File("secondary.sqlite")));
    EXPECT_FALSE(s.IsInitialized());
    s.Initialize();
    EXPECT_TRUE(s.IsInitialized());
    first = s.GetUserId();
    EXPECT_EQ(first.size(), 32u);
    s.CustomEvent("play_level_", {{"play_level_", "009"}});
    // The enum form is stored as the text "reward", while the overload below takes the type as a
    // plain string.
    s.AdRecord(SecondaryAdType::Reward, "Hint");
    s.AdRecord(std::string("AOA"), "BackToGame");
    ASSERT_TRUE(s.Queue().WaitIdle(5s));
    const std::vector<StoredEvent> stored = s.Queue().Stored();
    // One custom event and two ad records: Initialize itself stores no event.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].service, "secondary");
    EXPECT_EQ(nlohmann::json::parse(stored[1].params)["ad_type"], "reward");
    EXPECT_EQ(nlohmann::json::parse(stored[2].params)["location"], "BackToGame");
  }
  // The first instance is gone by now, so an equal id must have been read from the same database
  // file.
  LocalSecondaryAnalytics again(Options("", folder.File("secondary.sqlite")));
  again.Initialize();
  EXPECT_EQ(again.GetUserId(), first);
}

// ---- bootstrap -----------------------------------------------------------------------------

TEST(LocalServicesBootstrapTest, TheSettingsFileDecidesTheStatusOnAWorkerThread) {
  TempFolder folder;
  folder.Write("good.json", R"({"appId": "reelhand-test", "analyticsUploadUrl": "", "remoteConfigUrl": ""})");
  folder.Write("garbage.json", "{not json");
  // Valid JSON without an appId. It counts as invalid just like unparsable text, whereas a file
  // that does not exist has a status of its own.
  folder.Write("noid.json", R"({"remoteConfigUrl": "file://x"})");
  struct Case {
    std::string file;
    DependencyStatus status;
  };
  const Case cases[] = {{folder.File("good.json"), DependencyStatus::Available},
                        {folder.File("garbage.json"), DependencyStatus::UnavailableInvalid},
                        {folder.File("noid.json"), DependencyStatus::UnavailableInvalid},
                        {folder.File("missing.json"), DependencyStatus::UnavailableMissing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<DependencyStatus> got;
    std::thread::id where;
    LocalServicesBootstrap bootstrap(c.file);
    bootstrap.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
      // The callback runs on another thread, so the status and the thread id are written together
      // under the mutex that the waiting test holds when it reads them.
      std::lock_guard lock(mutex);
      got = status;
      where = std::this_thread::get_id();
      cv.notify_all();
    });
    std::unique_lock lock(mutex);
    // If the callback ran before this point, the predicate is already true and the wait returns at
    // once.
    ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.status);
    EXPECT_NE(where, std::this_thread::get_id());
    // The settings are read back only when they were accepted.
    if (c.status == DependencyStatus::Available) {
      EXPECT_EQ(bootstrap.DefaultInstance().appId, "reelhand-test");
    }
  }
}

}  // namespace
