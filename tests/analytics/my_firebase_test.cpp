// The analytics component: every event with its exact names and parameters for both services,
// the zero-fill of level numbers, and the start-up chain from the secondary service to the
// consent flow, with each failure leaving the initial values and the rest of the run alone.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "analytics/my_firebase.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/process_settings.h"
#include "platform/core/time.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using game::DataController;
using game::DataParam;
using game::MyFirebase;
using platform::DependencyStatus;
using platform::LastFetchStatus;
using platform::LogCapture;
using testing_support::FakeMainAnalytics;
using testing_support::FakeRemoteConfig;
using testing_support::FakeSecondaryAnalytics;
using testing_support::FakeServicesBootstrap;
using testing_support::InstallFake;

namespace {

using Params = std::map<std::string, std::string>;

// The fakes hold each asynchronous step until the test completes it: bootstrap.Complete, then
// config.CompleteDefaults, CompleteFetch and CompleteActivate. A test can therefore look at the
// state between any two steps. The fakes are installed in the constructor, so they are in place
// before Start creates the component.
class MyFirebaseTest : public testing_support::EngineTest {
 protected:
  MyFirebaseTest()
      : main(InstallFake<FakeMainAnalytics>(platform::MainAnalytics::service)),
        secondary(InstallFake<FakeSecondaryAnalytics>(platform::SecondaryAnalytics::service)),
        bootstrap(InstallFake<FakeServicesBootstrap>(platform::ServicesBootstrap::service)),
        config(InstallFake<FakeRemoteConfig>(platform::RemoteConfig::service)) {}

  // The keeper with its inactive consent object, then the analytics component, as the start
  // scene holds them.
  MyFirebase* Start(const std::function<void(MyFirebase&)>& setUp = {}) {
    // Inactive at first, because the chain reports its end by activating this object.
    consent = platform::GameObject::Create("GDPR");
    consent->SetActive(false);
    platform::GameObject* keeperObject = platform::GameObject::Create("DataController");
    // The keeper must not wake before its GDPR field is set, so its object stays inactive until
    // then.
    keeperObject->SetActive(false);
    keeper = keeperObject->AddComponent<DataController>();
    keeper->GDPR = consent;
    keeperObject->SetActive(true);
    platform::GameObject* holder = platform::GameObject::Create("MyFirebase");
    holder->SetActive(false);
    MyFirebase* firebase = holder->AddComponent<MyFirebase>();
    // An empty function, the default, means the component's own settings are used.
    if (setUp) setUp(*firebase);  // the scene's settings, before the first enable
    holder->SetActive(true);
    return firebase;
  }

  // Delivers every continuation posted to the main thread.
  void Drain() { platform::MainThreadQueue::Main().Drain(); }

  // Valid after Start, which creates the object; before that the pointer is null.
  bool ConsentStarted() const { return consent->IsActiveSelf(); }

  FakeMainAnalytics& main;
  FakeSecondaryAnalytics& secondary;
  FakeServicesBootstrap& bootstrap;
  FakeRemoteConfig& config;
  platform::GameObject* consent = nullptr;
  DataController* keeper = nullptr;
};

// ---- events ------------------------------------------------------------------------------

TEST_F(MyFirebaseTest, LevelEventsZeroFillTheNumberForBothServices) {
  // The event methods are static and look at these two flags, so the event tests set them by hand
  // and need neither Start nor the chain.
  MyFirebase::fireBaseInitDone = true;
  secondary.initialized = true;
  struct Case {
    int level;
    const char* padded;
  };
  // Three digits is the least width, not the greatest: 9 becomes "009", 100 stays as it is and
  // 1234 is not cut.
  const Case cases[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {1234, "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    main.events.clear();
    secondary.events.clear();
    MyFirebase::PLAY_LEVEL_EVENT(c.level);
    MyFirebase::WIN_LEVEL_EVENT(c.level);
    MyFirebase::LOSE_LEVEL_EVENT(c.level);
    const std::string p = c.padded;
    // The main service gets the number inside the event name and no parameters. The secondary one
    // gets a fixed name and the number as a parameter whose key equals that name.
    EXPECT_EQ(main.Names(), (std::vector<std::string>{"play_level_" + p, "win_level_" + p, "lose_level_" + p}));
    for (const auto& e : main.events) EXPECT_TRUE(e.parameters.empty());
    ASSERT_EQ(secondary.events.size(), 3u);
    EXPECT_EQ(secondary.events[0].name, "play_level_");
    EXPECT_EQ(secondary.events[0].parameters, (Params{{"play_level_", p}}));
    EXPECT_EQ(secondary.events[1].name, "win_level_");
    EXPECT_EQ(secondary.events[1].parameters, (Params{{"win_level_", p}}));
    EXPECT_EQ(secondary.events[2].name, "lose_level_");
    EXPECT_EQ(secondary.events[2].parameters, (Params{{"lose_level_", p}}));
    // Each event method leaves its last padded number in this static, so after the three calls it
    // still holds the number of this case.
    EXPECT_EQ(MyFirebase::nameTempParam.get(), MyFirebase::ZeroFill(c.level));
  }
}

TEST_F(MyFirebaseTest, AdvertisingEventsCarryTheirExactNamesParametersAndAdRecords) {
  MyFirebase::fireBaseInitDone = true;
  secondary.initialized = true;
  // One row for each event: the call, the name for each service, the secondary parameters and the
  // ad records expected with it.
  struct Case {
    std::function<void()> call;
    std::string mainName;
    std::string secondaryName;
    Params params;
    std::vector<FakeSecondaryAnalytics::Ad> ads;
  };
  // Names are compared letter for letter, "sucess" and trailing underscores included, so any
  // respelling in the component fails here. The secondary name is not always the main name without
  // its suffix: the video names keep their underscore while the interstitial ones drop it.
  const std::vector<Case> cases = {
      {[] { MyFirebase::SUM_INTER_ALL_GAME("Next"); },
       "inter_show_all_game_Next",
       "inter_show_all_game",
       {{"intershow", "Next"}},
       {}},
      {[] { MyFirebase::SUM_INTER_ALL_GAME_SUCCESS("Restart"); },
       "inter_show_all_game_sucess_Restart",
       "inter_show_all_game_sucess",
       {{"intersuccess", "Restart"}},
       {{"interstitial", "Restart"}}},
      {[] { MyFirebase::SUM_VIDEO_CLICK(); }, "video_click_all_game", "video_click_all_game", {}, {}},
      {[] { MyFirebase::SUM_VIDEO_SHOW_NAME("Hint"); },
       "video_show_all_game_Hint",
       "video_show_all_game_",
       {{"video_show_all_game_", "Hint"}},
       {}},
      {[] { MyFirebase::SUM_VIDEO_SHOW_SUCCESS_NAME("ShopHand"); },
       "video_show_all_game_sucess_ShopHand",
       "video_show_all_game_sucess_",
       {{"video_show_all_game_sucess_", "ShopHand"}},
       {{"reward", "ShopHand"}}},
      {[] { MyFirebase::SUM_OPENADS_ALL_GAME("BackToGame"); },
       "sum_app_open",
       "sum_app_open",
       {},
       {{"AOA", "BackToGame"}}},
      {[] { MyFirebase::SUM_BANNER_ALL_GAME_SUCCESS(); },
       "banner_show_all_game_sucess",
       "banner_show_all_game_sucess",
       {},
       {{"banner", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainName);
    // All four lists are emptied so that the counts and the first entry of the order belong to
    // this row alone.
    main.events.clear();
    secondary.events.clear();
    secondary.ads.clear();
    secondary.order.clear();
    c.call();
    EXPECT_EQ(main.Names(), std::vector<std::string>{c.mainName});
    ASSERT_EQ(secondary.events.size(), 1u);
    EXPECT_EQ(secondary.events[0].name, c.secondaryName);
    EXPECT_EQ(secondary.events[0].parameters, c.params);
    // The assertion on the size keeps the loop below from indexing past the recorded ads; for rows
    // without ads it also proves that none was recorded.
    ASSERT_EQ(secondary.ads.size(), c.ads.size());
    for (size_t i = 0; i < c.ads.size(); ++i) {
      EXPECT_EQ(secondary.ads[i].type, c.ads[i].type);
      EXPECT_EQ(secondary.ads[i].location, c.ads[i].location);
    }
    if (!c.ads.empty()) {
      EXPECT_EQ(secondary.order.front(), "event:" + c.secondaryName) << "the event comes first";
    }
  }
}

TEST_F(MyFirebaseTest, EachServiceIsGatedOnItsOwnReadiness) {
  // Neither ready: nothing anywhere.
  MyFirebase::PLAY_LEVEL_EVENT(3);
  MyFirebase::SUM_INTER_ALL_GAME_SUCCESS("Next");
  EXPECT_TRUE(main.events.empty());
  EXPECT_TRUE(secondary.events.empty());
  EXPECT_TRUE(secondary.ads.empty());
  // Only the secondary one: the bootstrap failed.
  secondary.initialized = true;
  MyFirebase::PLAY_LEVEL_EVENT(3);
  MyFirebase::SUM_INTER_ALL_GAME_SUCCESS("Next");
  EXPECT_TRUE(main.events.empty());
  // Two calls give two events but one ad record, since the level event has no ad to report.
  EXPECT_EQ(secondary.events.size(), 2u);
  EXPECT_EQ(secondary.ads.size(), 1u);
  // Only the main one.
  secondary.initialized = false;
  MyFirebase::fireBaseInitDone = true;
  MyFirebase::PLAY_LEVEL_EVENT(3);
  EXPECT_EQ(main.Names(), std::vector<std::string>{"play_level_003"});
  // Still the two from the step before: the level event just sent went to the main service alone.
  EXPECT_EQ(secondary.events.size(), 2u);
}

TEST_F(MyFirebaseTest, BannerRevenueGoesToTheMainServiceInDollarsWhateverTheBootstrap) {
  // Makes the point of the test explicit: the level and advertising events above would be held
  // back in this state, while the revenue event is sent.
  ASSERT_FALSE(MyFirebase::fireBaseInitDone);
  // The amount is in millionths of a dollar: 1500 * 0.000001 = 0.0015.
  MyFirebase::BannerRevenueEvent(1500);
  ASSERT_EQ(main.events.size(), 1u);
  const auto& e = main.events[0];
  EXPECT_EQ(e.name, "ad_impression");
  // Must hold before the entries are read by index. The parameters are a list here, so their order
  // is checked too.
  ASSERT_EQ(e.parameters.size(), 4u);
  EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "admob");
  EXPECT_EQ(e.parameters[0].name, "ad_source");
  EXPECT_EQ(e.parameters[1].name, "ad_format");
  EXPECT_EQ(std::get<std::string>(e.parameters[1].value), "collapsible_banner");
  EXPECT_EQ(e.parameters[2].name, "currency");
  EXPECT_EQ(std::get<std::string>(e.parameters[2].value), "USD");
  EXPECT_EQ(e.parameters[3].name, "value");
  // std::get throws if the value was stored as another type, so this also proves that the amount
  // is sent as a double.
  const double value = std::get<double>(e.parameters[3].value);
  EXPECT_NEAR(value, 0.0015, 1e-9);
  // Exact equality on purpose: multiplying in double precision would pass the tolerance above but
  // give a slightly different number.
  EXPECT_EQ(value, static_cast<double>(1500.0f * 0.000001f)) << "single precision, then widened";
  EXPECT_TRUE(secondary.events.empty());
}

// ---- start-up chain ----------------------------------------------------------------------

TEST_F(MyFirebaseTest, CreationAsksForFrameRateLogSwitchAndPointDecimals) {
  MyFirebase* firebase = Start();
  EXPECT_EQ(MyFirebase::Get(), firebase);
  EXPECT_EQ(platform::Time::GetTargetFrameRate(), 60);
  EXPECT_EQ(platform::ProcessSettings::GetRequestedLogEnabled(), true);
  EXPECT_EQ(MyFirebase::numberCulture.get(), "en-us");
  // A second one leaves the first registered and starts nothing.
  platform::GameObject::Create("MyFirebase2")->AddComponent<MyFirebase>();
  EXPECT_EQ(MyFirebase::Get(), firebase);
  // The component added second does not initialise the secondary service or ask for the bootstrap
  // check again.
  EXPECT_EQ(secondary.initializeCalls, 1);
  EXPECT_EQ(bootstrap.checks, 1);
}

TEST_F(MyFirebaseTest, SuccessfulStartUpPublishesTheValuesThenStartsConsent) {
  MyFirebase* firebase = Start();
  EXPECT_EQ(secondary.initializeCalls, 1);
  EXPECT_EQ(MyFirebase::secondaryUserId.get(), "fake-secondary-user");
  // The secondary service is initialised straight away, while the main one waits for this pending
  // check.
  ASSERT_TRUE(bootstrap.pending);
  EXPECT_TRUE(config.calls.empty()) << "nothing before the bootstrap";

  LogCapture log;
  bootstrap.Complete(DependencyStatus::Available);
  EXPECT_TRUE(MyFirebase::fireBaseInitDone);
  EXPECT_EQ(config.calls, std::vector<std::string>{"defaults"});
  // Every entry of the component's list is sent, under distinct keys, or the map would be smaller
  // than the list.
  EXPECT_EQ(config.defaults.size(), firebase->remoteDefault.size());
  EXPECT_EQ(config.defaults.at("time_delay_show_ads"), "60");

  config.CompleteDefaults();  // posts nothing itself: the fake calls straight back
  // An expiration of zero seconds asks for fresh values whatever age a cached set has.
  EXPECT_EQ(config.fetchExpirations, std::vector<std::chrono::seconds>{std::chrono::seconds(0)});
  EXPECT_TRUE(log.Contains("Fetching data..."));
  // The app's identity is read after this drain, which delivers whatever the bootstrap's
  // completion posted to the main thread.
  Drain();
  EXPECT_EQ(firebase->app.appId, "fake-app");

  // Set before the fetch completes, because the component reads the values inside that completion.
  config.values = {{"time_delay_show_ads", "45.5"},
                   {"www_level", R"({"version":2,"info":[]})"},
                   {"time_delay_show_collapsible_banner", "20"},
                   {"time_delay_load_native", "12.25"}};
  EXPECT_FALSE(ConsentStarted());
  config.CompleteFetch(LastFetchStatus::Success);
  EXPECT_EQ(MyFirebase::timeDelayShowAds.get(), 45.5f);
  EXPECT_EQ(DataParam::wwwLevel.get(), R"({"version":2,"info":[]})");
  EXPECT_EQ(MyFirebase::timeDelayShowCollapsibleBanner.get(), 20.0f);
  EXPECT_EQ(DataParam::timeDelayLoadNative.get(), 12.25f);
  EXPECT_TRUE(ConsentStarted());
  // Activation was asked before the values were read, and not waited for.
  const std::vector<std::string> expected = {"defaults",
                                             "fetch",
                                             "activate",
                                             "get:time_delay_show_ads",
                                             "get:www_level",
                                             "get:time_delay_show_collapsible_banner",
                                             "get:time_delay_load_native"};
  EXPECT_EQ(config.calls, expected);
  // Completed last, after the values and the consent flow were checked, which shows that neither
  // waited for it. It adds just the closing log line.
  config.CompleteActivate();
  EXPECT_TRUE(log.Contains("Remote data loaded and ready for use. Last fetch time"));
  // The capture began before the bootstrap completed, so the whole successful chain must run
  // without a warning.
  EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 0);
}

TEST_F(MyFirebaseTest, AnAbsentCatalogueKeyYieldsTheEditorDefault) {
  // Entry 1 is the catalogue's. It is changed through the set-up callback because the defaults are
  // taken from this list once the component is running.
  Start([](MyFirebase& f) { f.remoteDefault[1].value = "local catalogue"; });
  bootstrap.Complete(DependencyStatus::Available);
  config.CompleteDefaults();
  config.values = {{"time_delay_show_ads", "30"}};  // the server knows no catalogue key
  config.CompleteFetch(LastFetchStatus::Success);
  // The server's set has no such key, so the read falls back to the default sent earlier and not
  // to an empty text.
  EXPECT_EQ(DataParam::wwwLevel.get(), "local catalogue");
}

// Each outcome is a run of its own, with a fresh engine from the fixture.
class FetchOutcomeTest : public MyFirebaseTest, public ::testing::WithParamInterface<LastFetchStatus> {};

TEST_P(FetchOutcomeTest, FailedOrPendingFetchKeepsInitialValuesAndStillStartsConsent) {
  const LastFetchStatus status = GetParam();
  Start();
  bootstrap.Complete(DependencyStatus::Available);
  config.CompleteDefaults();
  // The server offers 5, so finding the initial 60 below proves that the values were not read and
  // not merely that none were there.
  config.values = {{"time_delay_show_ads", "5"}};
  LogCapture log;
  config.CompleteFetch(status);
  EXPECT_TRUE(log.Contains(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                           platform::LastFetchStatusName(status)));
  EXPECT_EQ(MyFirebase::timeDelayShowAds.get(), 60.0f);
  EXPECT_EQ(MyFirebase::timeDelayShowCollapsibleBanner.get(), 60.0f);
  EXPECT_EQ(DataParam::timeDelayLoadNative.get(), 30.0f);
  EXPECT_EQ(DataParam::wwwLevel.get(), "");
  // Nothing new was fetched, so there is nothing to activate; the consent flow must start all the
  // same.
  EXPECT_EQ(config.activations, 0);
  EXPECT_TRUE(ConsentStarted());
}

// The status name becomes the suffix of the test's name, so a failure tells which outcome broke.
INSTANTIATE_TEST_SUITE_P(FailedOrPending, FetchOutcomeTest,
                         ::testing::Values(LastFetchStatus::Failure, LastFetchStatus::Pending),
                         [](const auto& test) { return std::string(platform::LastFetchStatusName(test.param)); });

TEST_F(MyFirebaseTest, AFetchThatEndsWithoutCompletingStillStartsConsent) {
  Start();
  bootstrap.Complete(DependencyStatus::Available);
  config.CompleteDefaults();
  LogCapture log;
  // The status says Success while the task is not complete, so the test passes only if completion
  // is checked before the status.
  config.CompleteFetch(LastFetchStatus::Success, /*isCompleted=*/false);
  EXPECT_TRUE(log.Contains("Retrieval hasn't finished."));
  EXPECT_EQ(config.activations, 0);
  EXPECT_TRUE(ConsentStarted());
}

TEST_F(MyFirebaseTest, BootstrapFailureStopsTheChainAndSilencesOnlyTheMainService) {
  Start();
  LogCapture log;
  bootstrap.Complete(DependencyStatus::UnavailableMissing);
  // Exactly one error for the failed check; the next line wants the status named in it.
  EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("UnavailableMissing"));
  // Gives anything wrongly posted its chance to run, so that the checks for "nothing happened"
  // below mean something.
  Drain();
  EXPECT_FALSE(MyFirebase::fireBaseInitDone);
  EXPECT_TRUE(config.calls.empty());
  EXPECT_FALSE(ConsentStarted());
  MyFirebase::PLAY_LEVEL_EVENT(1);
  MyFirebase::SUM_OPENADS_ALL_GAME("Loading");
  EXPECT_TRUE(main.events.empty());
  // One level event and one app-open event; the second also brings the single ad record.
  EXPECT_EQ(secondary.events.size(), 2u);
  EXPECT_EQ(secondary.ads.size(), 1u);
}

TEST_F(MyFirebaseTest, ValuesThatAreNotNumbersKeepTheirInitialSettingAndTheRestIsRead) {
  Start();
  bootstrap.Complete(DependencyStatus::Available);
  config.CompleteDefaults();
  // The two kinds of bad number: "soon" is no number at all and "1e999" is well formed but too
  // large for a float. The valid 7 comes last, so reading must go on after both.
  config.values = {{"time_delay_show_ads", "soon"},
                   {"www_level", "garbage"},
                   {"time_delay_show_collapsible_banner", "1e999"},
                   {"time_delay_load_native", "7"}};
  LogCapture log;
  config.CompleteFetch(LastFetchStatus::Success);
  EXPECT_EQ(MyFirebase::timeDelayShowAds.get(), 60.0f);
  EXPECT_EQ(MyFirebase::timeDelayShowCollapsibleBanner.get(), 60.0f);
  EXPECT_EQ(DataParam::timeDelayLoadNative.get(), 7.0f);
  EXPECT_EQ(DataParam::wwwLevel.get(), "garbage") << "the catalogue text is checked where it is loaded";
  // One message for each bad number; the catalogue text is not parsed at this point and adds none.
  EXPECT_EQ(log.Count("is not a number"), 2);
  EXPECT_TRUE(ConsentStarted());
}

TEST(MyFirebaseParseTest, DecimalsReadWithAPointEvenUnderACommaLocale) {
  // A locale whose decimal separator is a comma, for the whole program, as a device would set it.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet, so nothing deletes it here. This sets the C++ side;
  // the C side has its own setting and is changed separately below.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const char* cPrevious = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because the pointer from setlocale may be overwritten by the next call to
  // it.
  const std::string cSaved = cPrevious ? cPrevious : "C";
  // Returns null and changes nothing where this locale is not installed; the test then still runs
  // with the comma facet, and the message below says which case applied.
  const bool haveGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  float v = 0;
  EXPECT_TRUE(MyFirebase::ParseDecimal("45.5", v));
  EXPECT_EQ(v, 45.5f) << (haveGerman ? "de_DE numeric locale" : "comma numpunct only");
  // Both settings hold for the whole process, so they are put back before the table below and
  // before any later test.
  std::setlocale(LC_NUMERIC, cSaved.c_str());
  std::locale::global(previous);

  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Blanks around the number and a leading sign are accepted. Trailing text is refused, as in
  // "1.5x", and so are "nan" and "inf", which the C library's own parser would take.
  const Case cases[] = {{"60", true, 60},   {" 12.5 ", true, 12.5f}, {"+3", true, 3},   {"-1", true, -1},
                        {"45,5", false, 0}, {"", false, 0},          {"abc", false, 0}, {"1.5x", false, 0},
                        {"nan", false, 0},  {"inf", false, 0}};
  for (const Case& c : cases) {
    // A value no row expects, so a parser that reports success without writing its result is
    // caught.
    float out = -99;
    EXPECT_EQ(MyFirebase::ParseDecimal(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    }
  }
}

}  // namespace
