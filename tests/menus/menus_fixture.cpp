#include "menus_fixture.h"

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "menus/menu_controller.h"
#include "menus/setting_pop_up.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

using namespace platform;

MenusTest::MenusTest() {
  Log::SetConsoleOutput(false);
  engine_ = std::make_unique<Engine>();
  auto audio = std::make_unique<NullAudioBackend>();
  // The raw pointer is taken before the move, since the audio system owns the backend afterwards
  // and `audio` is left empty.
  audio_ = audio.get();
  engine_->GetSystem<AudioSystem>().SetBackend(std::move(audio));
  network_ = &testing_support::InstallFake<testing_support::FakeReachability>(Network::service);
  browser_ = &testing_support::InstallFake<testing_support::FakeUrlOpener>(Browser::service);
  game::InstallGame(*engine_);
  game::CreatePersistentObjects();
  GameObject* holder = GameObject::Create("RecordingAds");
  ads_ = holder->AddComponent<RecordingAds>();
  // Load opens scenes in Single mode, which would otherwise destroy this holder and leave `ads_`
  // dangling.
  DontDestroyOnLoad(holder);
  game::AppOpenAdManager::instance.TakeOver(ads_);
  Catalogue(4);
}

MenusTest::~MenusTest() { engine_.reset(); }

void MenusTest::TearDown() {
  engine_.reset();
  Log::SetConsoleOutput(true);
}

void MenusTest::Load(const std::string& scene, int frames) {
  engine_->GetSceneLoader().LoadNow(scene, LoadSceneMode::Single);
  Step(frames);
}

std::string MenusTest::Scene() { return SceneManager::GetActiveScene().GetName(); }

void MenusTest::Catalogue(int levels) {
  game::CreateLevel catalogue;
  // Ids count from 1 and the second value cycles 1 to 4: n = 5 gives {6, 2}.
  for (int n = 0; n < levels; ++n) catalogue.info.push_back({n + 1, n % 4 + 1});
  game::DataParam::createLevel = catalogue;
  game::DataController::Get()->maxLevel = levels;
}

game::SettingPopUp& MenusTest::OpenSettings() {
  Load("Taptoplay");
  Click("BtnSetting");
  auto settings = game::MenuController::instance.Get()->settingPanel.As<game::SettingPopUp>();
  EXPECT_TRUE(settings);
  StepSeconds(0.3f);
  return *settings;
}

void MenusTest::Click(const std::string& path) {
  GameObject* found = GameObject::Find(path);
  ASSERT_NE(found, nullptr) << path;
  Button* button = found->GetComponent<Button>();
  ASSERT_NE(button, nullptr) << path;
  button->Press();
}
