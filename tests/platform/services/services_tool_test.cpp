// The services tool: the collector takes the game's uploads into its store exactly once and
// refuses garbage, serves the configuration document with an ETag, and the report reads the
// level funnel and ad counts from the collector's store or a device store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/main_thread_queue.h"
#include "platform/services/event_queue.h"
#include "platform/services/http_client.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "reelhand-services/services_tool.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Each test works in its own temporary folder. The random suffix keeps the configuration and
// database files of tests running at the same time apart.
class ServicesToolTest : public ::testing::Test {
 protected:
  ServicesToolTest() {
    folder_ = std::filesystem::temp_directory_path() / ("reelhand_tool_" + EventQueue::RandomId());
    std::filesystem::create_directories(folder_);
  }
  // The overload taking an error_code reports failure without throwing. Destructors are noexcept
  // by default, so an exception leaving this one would terminate the test program.
  ~ServicesToolTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

// The interval of one hour is far longer than a test runs, so the explicit Flush calls decide when
// events go out.
EventQueueOptions To(const std::string& url, const std::string& db = "") {
  EventQueueOptions o;
  o.uploadUrl = url;
  o.databasePath = db;
  o.uploadInterval = std::chrono::hours(1);
  return o;
}

// Runs the report command with its output captured in strings. A non-zero status fails the test
// and shows the error text, but EXPECT does not stop it, so the caller still gets whatever was
// printed.
std::string Report(const std::string& db) {
  std::ostringstream out, err;
  EXPECT_EQ(services_tool::Main({"report", "--events", db}, out, err), 0) << err.str();
  return out.str();
}

TEST_F(ServicesToolTest, UploadsLandInTheCollectorAndTheReportShowsTheFunnelAndAds) {
  std::ofstream(File("config.json")) << "{}";
  services_tool::CollectorServer server(File("config.json"), File("collector.sqlite"));
  std::string error;
  // Port 0 lets the system pick a free port, so the URL can only be built after Start, from
  // Port().
  ASSERT_TRUE(server.Start(0, &error)) << error;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/events";
  {
    LocalAnalytics main(To(url));
    LocalSecondaryAnalytics secondary(To(url));
    secondary.Initialize();
    // Level 9 gets three plays, one win and two losses. Level 1234 is played but never finished.
    for (int i = 0; i < 3; ++i) main.LogEvent("play_level_009", {});
    main.LogEvent("win_level_009", {});
    main.LogEvent("lose_level_009", {});
    main.LogEvent("lose_level_009", {});
    main.LogEvent("play_level_1234", {});
    main.LogEvent("inter_show_all_game_Next", {});
    // Here the level travels as a parameter value, not in the event name. The report must still
    // count it, as level 10 in the secondary funnel.
    secondary.CustomEvent("play_level_", {{"play_level_", "010"}});
    secondary.AdRecord(SecondaryAdType::Interstitial, "Next");
    main.Flush();
    secondary.Flush();
    // Uploading goes on after Flush returns. Without this wait the report could read the
    // collector's store before the events arrive.
    ASSERT_TRUE(main.Queue().WaitIdle(10s));
    ASSERT_TRUE(secondary.Queue().WaitIdle(10s));
    // Delivered events must leave the device store, or they would be sent again.
    EXPECT_TRUE(main.Queue().Stored().empty());
    EXPECT_TRUE(secondary.Queue().Stored().empty());
  }
  const std::string report = Report(File("collector.sqlite"));
  EXPECT_NE(report.find("level funnel (main service)"), std::string::npos) << report;
  // The columns are level, plays, wins, losses and win rate. The suffix "009" is reported as 9,
  // and one win against two losses gives 33.3%.
  EXPECT_NE(report.find("      9       3       1       2    33.3%"), std::string::npos) << report;
  // With no win or loss there is nothing to divide by, so the rate is a dash.
  EXPECT_NE(report.find("   1234       1       0       0        -"), std::string::npos) << report;
  EXPECT_NE(report.find("level funnel (secondary service)"), std::string::npos) << report;
  EXPECT_NE(report.find("     10       1"), std::string::npos) << report;
  EXPECT_NE(report.find("inter_show_all_game_Next 1"), std::string::npos) << report;
  EXPECT_NE(report.find("interstitial at 'Next' 1"), std::string::npos) << report;
}

TEST_F(ServicesToolTest, TheCollectorStoresABatchSentTwiceOnceAndRefusesGarbage) {
  std::ofstream(File("config.json")) << "{}";
  services_tool::CollectorServer server(File("config.json"), File("collector.sqlite"));
  ASSERT_TRUE(server.Start(0, nullptr));
  HttpRequest post;
  post.method = "POST";
  post.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/events";
  post.body =
      R"({"event_id":"a1","time_ms":1,"service":"main","app_id":"x","session_id":"s","user_id":"u","name":"win_level_001","params":"{}"})"
      "\n";
  // Both posts carry the event id a1 and both are answered with 204. A client that lost the first
  // reply can therefore resend without being told of an error.
  EXPECT_EQ(PerformHttp(post).status, 204);
  EXPECT_EQ(PerformHttp(post).status, 204);
  post.body = "not json\n";
  EXPECT_EQ(PerformHttp(post).status, 400);
  post.body = R"({"event_id":"b1","time_ms":2,"name":"win_level_001"})";
  EXPECT_EQ(PerformHttp(post).status, 400) << "an event names its service";
  // The id contains SQL. Taken as plain text it is just one more distinct id, and the events table
  // has to survive for the report below to work.
  post.body = R"({"event_id":"b'); DROP TABLE events; --","time_ms":2,"service":"main","name":"win_level_001"})";
  EXPECT_EQ(PerformHttp(post).status, 204) << "text stays text";
  server.Stop();
  const std::string report = Report(File("collector.sqlite"));
  // Two wins remain: a1 counted once, plus the event with the SQL in its id. The rate is 100%
  // although there are no plays, because wins are divided by wins plus losses, not by plays.
  EXPECT_NE(report.find("      1       0       2       0   100.0%"), std::string::npos) << report;
}

TEST_F(ServicesToolTest, TheConfigIsServedWithAnETagThatTheGameHonours) {
  // The value of www_level is itself JSON held in a string, hence the escaped quotes. The client
  // must hand it back unescaped.
  std::ofstream(File("config.json")) << R"({"www_level": "{\"version\":3,\"info\":[]}"})";
  services_tool::CollectorServer server(File("config.json"), File("collector.sqlite"));
  ASSERT_TRUE(server.Start(0, nullptr));
  HttpRequest get;
  get.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/config";
  const HttpResponse first = PerformHttp(get);
  ASSERT_EQ(first.status, 200);
  ASSERT_FALSE(first.etag.empty());
  // Sending the ETag back says which document the client already has. As the file has not changed,
  // the answer is 304.
  get.headers = {"If-None-Match: " + first.etag};
  EXPECT_EQ(PerformHttp(get).status, 304);

  LocalRemoteConfig config({get.url, "", false, 60});
  bool done = false;
  config.FetchAsync(0s, [&done](FetchTask) { done = true; });
  // WaitIdle covers the fetch itself, while the callback that sets done is delivered by draining
  // the main thread queue. Both steps are needed before done can be checked.
  ASSERT_TRUE(config.WaitIdle(10s));
  MainThreadQueue::Main().Drain();
  ASSERT_TRUE(done);
  config.ActivateAsync([](bool) {});
  MainThreadQueue::Main().Drain();
  EXPECT_EQ(config.GetValue("www_level"), R"({"version":3,"info":[]})");
}

TEST_F(ServicesToolTest, TheCommandLineRefusesWhatItCannotDo) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 means the command line itself is refused, as with a missing option, an unknown
  // command or a port above 65535. Status 1 means a well-formed command failed when run, here on a
  // store that does not exist.
  const Case cases[] = {{{}, 2},
                        {{"serve", "--events", "x.sqlite"}, 2},
                        {{"report"}, 2},
                        {{"report", "--events", "/nonexistent/reelhand.sqlite"}, 1},
                        {{"serve", "--config", "c", "--events", "e", "--port", "99999"}, 2},
                        {{"frobnicate", "--events", "e"}, 2}};
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(services_tool::Main(c.args, out, err), c.status);
    EXPECT_FALSE(err.str().empty());
  }
}

}  // namespace
