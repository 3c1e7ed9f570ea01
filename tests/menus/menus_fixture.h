#pragma once
// A fresh engine with the whole game installed, a silent audio device, a scripted network and
// browser, and an advertising manager that records every request (and grants rewards when
// told to); helpers find the menus' objects and step the game clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "support/fake_services.h"

/// Records the ad requests; `grantRewards` decides whether a rewarded ad pays out.
class RecordingAds : public game::AppOpenAdManager {
 public:
  std::vector<std::string> inters, rewards, appOpens;
  bool grantRewards = false;
  void ShowInter(const std::string& name) override { inters.push_back(name); }
  void ShowReward(std::function<void()> action, const std::string& name) override {
    rewards.push_back(name);
    if (grantRewards && action) action();
  }
  void ShowAdIfAvaiable(const std::string& name) override { appOpens.push_back(name); }
  /// Native panel requests as (shown, anchor).
  std::vector<std::pair<bool, platform::Transform*>> natives;
  void ActiveNativeAds(bool show, int /*index*/, platform::Transform* point) override {
    natives.emplace_back(show, point);
  }
};

namespace game {
class SettingPopUp;
}

class MenusTest : public ::testing::Test {
 public:
  MenusTest();
  ~MenusTest() override;
  void TearDown() override;

  platform::Engine& engine() { return *engine_; }
  /// Loads `scene` now and runs a few frames.
  void Load(const std::string& scene, int frames = 3);
  void Step(int frames = 1) { engine_->StepFrames(frames); }
  void StepSeconds(float seconds) { engine_->StepSeconds(seconds); }
  /// The name of the active scene.
  static std::string Scene();
  /// Sets the catalogue to `levels` rows and DataController.maxLevel with it.
  static void Catalogue(int levels);
  /// Clicks the object at `path` (names from a root of the active scene), as a tap would.
  static void Click(const std::string& path);
  /// Opens the settings from the menu scene and lets its grow tween finish.
  game::SettingPopUp& OpenSettings();

  RecordingAds& ads() { return *ads_; }
  testing_support::FakeReachability& network() { return *network_; }
  testing_support::FakeUrlOpener& browser() { return *browser_; }
  platform::NullAudioBackend& audio() { return *audio_; }

 protected:
  std::unique_ptr<platform::Engine> engine_;
  platform::NullAudioBackend* audio_ = nullptr;
  RecordingAds* ads_ = nullptr;
  testing_support::FakeReachability* network_ = nullptr;
  testing_support::FakeUrlOpener* browser_ = nullptr;
};
