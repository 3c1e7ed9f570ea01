/*
 * Sets up a fresh engine for the game in one pass through InstallGame. Component types go into the
 * engine's registry first, the platform's before the game's; then come the hooks, the tag and
 * layer names, the collision rules and the scenes. The hooks are callbacks through which lower
 * code reaches the controllers above it. Those that need a controller look it up when they run, so
 * installing them needs no live scene.
 */
#include "app/game_registration.h"

#include "ads/ads_module.h"
#include "ads/app_open_ad_manager.h"
#include "analytics/analytics_module.h"
#include "audio/audio_module.h"
#include "audio/music_controller.h"
#include "bases/base_hooks.h"
#include "bases/bases_module.h"
#include "data/data_module.h"
#include "data/data_param.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_module.h"
#include "gameplay/gameplay_scene.h"
#include "gameplay/tags.h"
#include "menus/menu_controller.h"
#include "menus/menu_scene.h"
#include "menus/menus_module.h"
#include "menus/select_hand.h"
#include "navigation/navigation_module.h"
#include "navigation/sample_controllers.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/localization/localization_module.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/rope/rope_module.h"
#include "platform/skeleton/skeleton_module.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_module.h"
#include "ui_animation/ui_animation_module.h"

namespace game {

using namespace platform;

namespace {

void RegisterEngineTypes(ComponentRegistry& r) {
  RegisterRenderComponents(r);
  // The qualifier is required: this namespace has its own RegisterAudioComponents, called below
  // for the game's types, so the bare name would not select the platform's.
  platform::RegisterAudioComponents(r);
  RegisterUiComponents(r);
  RegisterLocalizationComponents(r);
  RegisterPhysicsComponents(r);
  RegisterRopeComponents(r);
  RegisterSkeletonComponents(r);
  RegisterJoystickComponents(r);
}

// Bottom up: a type registered with Base<B>() needs B registered first.
void RegisterGameTypes(ComponentRegistry& r) {
  RegisterBasesComponents(r);
  RegisterDataComponents(r);
  RegisterAdsComponents(r);
  RegisterAnalyticsComponents(r);
  game::RegisterAudioComponents(r);
  RegisterMenusComponents(r);
  RegisterGameplayComponents(r);
  RegisterNavigationComponents(r);
  RegisterUiAnimationComponents(r);
}

// The lambdas capture nothing and ask for their controller at call time, so they hold across scene
// changes, and a call made while the controller is absent does nothing.
void InstallBaseHooks() {
  BaseHooks::playButtonSound = [] {
    if (MusicController* music = MusicController::Get()) music->PlaySoundBtn();
  };
  BaseHooks::hideNativeAds = [] {
    if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->ActiveNativeAds(false, 0, nullptr);
  };
  BaseHooks::ratingShown = [] { DataParam::isShowRating = true; };
  SelectHand::loadHand = [] {
    if (GameController* screen = GameController::Get()) screen->LoadHand();
  };
  // The active scene is read when the popup closes, since it decides which controller rechecks its
  // native ads. In a scene other than these two the hook does nothing.
  BaseHooks::popupClosed = [] {
    const std::string scene = SceneManager::GetActiveScene().GetName();
    if (scene == kMenuScene) {
      if (MenuController* menu = MenuController::instance.Get()) menu->CheckActiveDisplayNativeAds();
    } else if (scene == kGamePlayScene) {
      if (GameController* screen = GameController::Get()) screen->CheckActiveDisplayNativeAds();
    }
  };
}

void DefineProjectSettings(ProjectSettings& s) {
  for (const char* tag :
       {tags::kWin, tags::kReward, tags::kEnemy, tags::kEnemy2, tags::kEnemy3, tags::kBoxNormal, tags::kBoxWrapped}) {
    s.AddTag(tag);
  }
  // Layers go by the numbers in tags, which InstallGame's collision rules use as well; the text
  // only gives each number a name.
  s.SetLayerName(tags::kObstacleLayer, "Obstacle");
  s.SetLayerName(tags::kHandLayer, "Hand");
  s.SetLayerName(tags::kRopeOnlyLayer, "RopeOnly");
  s.SetLayerName(tags::kClearedLayer, "Cleared");
  // Back to front.
  for (const char* layer : {"Background", "Props", "Character", "Rope", "Hand", "Effects", tags::kHintSortingLayer}) {
    s.AddSortingLayer(layer);
  }
}

}  // namespace

// The engine's types come before the game's because a game type may be registered on an engine
// base. The rope-only loop runs over layers 0 to 31, its own included, so two such shapes ignore
// each other as well.
void InstallGame(Engine& engine) {
  RegisterEngineTypes(engine.GetRegistry());
  RegisterGameTypes(engine.GetRegistry());
  InstallBaseHooks();
  DefineProjectSettings(engine.GetProjectSettings());
  // Obstacles cleared by a win no longer stop the hand on its way home.
  Physics2D::IgnoreLayerCollision(tags::kClearedLayer, tags::kHandLayer, true);
  // Shapes for the rope alone touch no body.
  for (int layer = 0; layer < 32; ++layer) Physics2D::IgnoreLayerCollision(tags::kRopeOnlyLayer, layer, true);
  RegisterGameplayScene();
  RegisterMenuScene();
  RegisterNavigationSampleScenes();
}

}  // namespace game
