// The start-up chain over the local services the app installs: a good settings file brings the
// remote values from a file address and lets both services record; a missing one leaves the main
// service silent while the secondary one keeps recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analytics/my_firebase.h"
#include "app/analytics_services.h"
#include "app/command_line.h"
#include "data/data_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/event_queue.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/services_bootstrap.h"
#include "support/test_support.h"

using game::MyFirebase;
using namespace platform;
using namespace std::chrono_literals;

namespace {

class LocalServicesChainTest : public testing_support::EngineTest {
 protected:
  LocalServicesChainTest() {
    // A random suffix gives each test its own folder, so runs side by side do not read each
    // other's files.
    folder_ = std::filesystem::temp_directory_path() / ("reelhand_chain_" + EventQueue::RandomId());
    std::filesystem::create_directories(folder_);
  }
  ~LocalServicesChainTest() override {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not let out.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // Installs the app's services for `servicesFile`, starts the keeper and MyFirebase, and lets
  // the bootstrap finish (its worker is joined when the slot lets it go) and the chain run.
  GameObject* Run(const std::string& servicesFile) {
    game::AppOptions options;
    options.mode = game::AppOptions::Mode::Headless;
    options.servicesFile = servicesFile;
    // The services must be in their slots before the MyFirebase component below starts and uses
    // them.
    game::InstallAnalyticsServices(options);
    GameObject* consent = GameObject::Create("GDPR");
    // Starts inactive because its activation is the sign, checked by both tests, that the chain
    // has reached the consent flow.
    consent->SetActive(false);
    GameObject* keeperObject = GameObject::Create("DataController");
    // Held inactive while GDPR is assigned, so the keeper already has its consent object when it
    // is first enabled.
    keeperObject->SetActive(false);
    keeperObject->AddComponent<game::DataController>()->GDPR = consent;
    keeperObject->SetActive(true);
    GameObject::Create("MyFirebase")->AddComponent<MyFirebase>();
    ServicesBootstrap::service.Uninstall();  // joins the check's worker
    // Each drain can hand the remote configuration new work, whose result is posted for the next
    // drain, hence the alternation with WaitIdle. Four rounds cover the three steps named below
    // with one to spare.
    for (int round = 0; round < 4; ++round) {
      MainThreadQueue::Main().Drain();  // defaults, then the fetch's continuation, then activation
      if (auto* config = dynamic_cast<LocalRemoteConfig*>(&RemoteConfig::service.Get())) config->WaitIdle(10s);
    }
    return consent;
  }

  std::filesystem::path folder_;
};

TEST_F(LocalServicesChainTest, AGoodSettingsFileBringsTheRemoteValuesAndBothServicesRecord) {
  // The stream is a temporary that closes at the end of its statement, so both files are complete
  // before Run reads them.
  std::ofstream(File("remote.json")) << R"({"time_delay_show_ads": "45.5", "time_delay_load_native": "12"})";
  std::ofstream(File("services.json")) << R"({"appId": "chain", "remoteConfigUrl": "file://remote.json"})";
  GameObject* consent = Run(File("services.json"));
  EXPECT_TRUE(MyFirebase::fireBaseInitDone);
  EXPECT_EQ(MyFirebase::Get()->app.appId, "chain");
  // Differs from the initial 60 that the other test expects, so the value can only have come from
  // the file.
  EXPECT_EQ(MyFirebase::timeDelayShowAds.get(), 45.5f);
  EXPECT_TRUE(consent->IsActiveSelf());
  MyFirebase::WIN_LEVEL_EVENT(10);
  // A cast to a reference throws std::bad_cast if another kind of service is installed, so a wrong
  // set-up fails here.
  auto& main = dynamic_cast<LocalAnalytics&>(MainAnalytics::service.Get());
  auto& secondary = dynamic_cast<LocalSecondaryAnalytics&>(SecondaryAnalytics::service.Get());
  // The queue is given time to finish before Stored is read; otherwise the event could still be on
  // its way.
  ASSERT_TRUE(main.Queue().WaitIdle(5s));
  ASSERT_TRUE(secondary.Queue().WaitIdle(5s));
  ASSERT_EQ(main.Queue().Stored().size(), 1u);
  EXPECT_EQ(main.Queue().Stored()[0].name, "win_level_010");
  ASSERT_EQ(secondary.Queue().Stored().size(), 1u);
  EXPECT_EQ(secondary.Queue().Stored()[0].params, R"({"win_level_":"010"})");
}

TEST_F(LocalServicesChainTest, AMissingSettingsFileSilencesOnlyTheMainService) {
  // Made before Run, because the failure is logged while the chain runs.
  LogCapture log;
  GameObject* consent = Run(File("missing.json"));
  EXPECT_FALSE(MyFirebase::fireBaseInitDone);
  EXPECT_TRUE(log.Contains("UnavailableMissing"));
  EXPECT_FALSE(consent->IsActiveSelf());
  EXPECT_EQ(MyFirebase::timeDelayShowAds.get(), 60.0f);
  MyFirebase::PLAY_LEVEL_EVENT(1);
  auto& main = dynamic_cast<LocalAnalytics&>(MainAnalytics::service.Get());
  auto& secondary = dynamic_cast<LocalSecondaryAnalytics&>(SecondaryAnalytics::service.Get());
  ASSERT_TRUE(main.Queue().WaitIdle(5s));
  ASSERT_TRUE(secondary.Queue().WaitIdle(5s));
  EXPECT_TRUE(main.Queue().Stored().empty());
  // The secondary service does not depend on the bootstrap's result, so the same call that left
  // nothing in the main queue is stored here.
  EXPECT_EQ(secondary.Queue().Stored().size(), 1u);
}

}  // namespace

namespace {

TEST(ServicesOptionTest, TheSettingsFileAndTheDataFolderFollowTheCommandLine) {
  game::AppOptions options;
  std::string error;
  // The arguments are passed without a program name.
  ASSERT_TRUE(game::ParseCommandLine({"--headless", "--services", "dev.json"}, options, &error)) << error;
  EXPECT_EQ(options.servicesFile, "dev.json");
  EXPECT_EQ(game::ServicesDataFolder(options), "") << "headless without --prefs keeps the stores in memory";
  game::AppOptions missing;
  // An option that needs a value is refused when it comes last with none after it.
  EXPECT_FALSE(game::ParseCommandLine({"--headless", "--services"}, missing, &error));
  EXPECT_NE(game::Usage().find("--services"), std::string::npos);

  game::AppOptions withPrefs;
  ASSERT_TRUE(game::ParseCommandLine({"--headless", "--prefs", "/tmp/some/p.json"}, withPrefs, &error)) << error;
  // The folder is the one that holds the preferences file, with its trailing slash kept.
  EXPECT_EQ(game::ServicesDataFolder(withPrefs), "/tmp/some/");
}

}  // namespace
