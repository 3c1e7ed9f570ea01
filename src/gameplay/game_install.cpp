/*
 * Prepares an engine so that the game's scenes can be built. InstallGame fills the component
 * registry, then the project settings and the collision rule between layers, and finally registers
 * the two scenes. Registering the gameplay scene stores a builder; the screen itself is
 * instantiated when that scene is loaded. CreatePersistentObjects is a separate step that needs
 * the types registered first, because it instantiates prefabs made of them, and the gameplay
 * scene's builder calls it too.
 */
#include "gameplay/game_install.h"

#include "ads/app_open_ad_manager.h"
#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/check_resolution.h"
#include "data/data_controller.h"
#include "data/data_module.h"
#include "gameplay/box_detected_wrap.h"
#include "gameplay/box_lose.h"
#include "gameplay/carried_rewards.h"
#include "gameplay/confetti_burst.h"
#include "gameplay/contact_shadow.h"
#include "gameplay/char_controller.h"
#include "gameplay/dotted_line_demo.h"
#include "gameplay/fake_double_win.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_scene.h"
#include "gameplay/hand_control.h"
#include "gameplay/hit_burst.h"
#include "gameplay/level_manager.h"
#include "gameplay/move_on_direction_by_touch.h"
#include "gameplay/my_enemy.h"
#include "gameplay/observer.h"
#include "gameplay/on_off_light.h"
#include "gameplay/on_off_smoke.h"
#include "gameplay/on_off_tv.h"
#include "gameplay/panel_end_game.h"
#include "gameplay/position_hand.h"
#include "gameplay/result_view_tidy.h"
#include "gameplay/rope_hooks.h"
#include "gameplay/tags.h"
#include "gameplay/test_move.h"
#include "gameplay/win_double.h"
#include "gameplay/win_reward_display.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/menu_scene.h"
#include "menus/my_button.h"
#include "menus/popup_properties.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/text_need_translate.h"
#include "menus/ui_properties.h"
#include "menus/warning_internet_panel.h"
#include "platform/audio/audio_module.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/input/joystick.h"
#include "platform/localization/localization_module.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_module.h"
#include "platform/render/dotted_line.h"
#include "platform/render/render_module.h"
#include "platform/rope/rope_module.h"
#include "platform/skeleton/skeleton_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"

namespace game {

using namespace platform;

namespace {

// Each platform module adds its own components through one call. DottedLine is added by itself
// here under its own name. These come before the game's types, whose prefabs mix both kinds.
void RegisterEngineTypes(ComponentRegistry& r) {
  RegisterRenderComponents(r);
  RegisterAudioComponents(r);
  RegisterUiComponents(r);
  RegisterTweenComponents(r);
  RegisterLocalizationComponents(r);
  RegisterPhysicsComponents(r);
  RegisterRopeComponents(r);
  RegisterSkeletonComponents(r);
  RegisterJoystickComponents(r);
  r.Add<DottedLine>("DottedLine");
}

// Ties each class to the string under which content refers to it, so changing a string breaks the
// scenes and prefabs that use the old one, even if the class keeps its name. A new component has
// to be added here before a prefab can contain it. The level-loop entries also appear in
// RegisterGameplayComponents, so the two lists need to be kept in step.
void RegisterGameTypes(ComponentRegistry& r) {
  RegisterDataComponents(r);
  r.Add<AppOpenAdManager>("AppOpenAdManager");
  r.Add<MyFirebase>("MyFirebase");
  r.Add<MusicController>("MusicController");
  // Menus first: the gameplay screen derives from their bases.
  r.Add<UIProperties>("UIProperties");
  r.Add<PopupProperties>("PopupProperties");
  r.Add<WarningInternetPanel>("WarningInternetPanel");
  r.Add<RatingPopUp>("RatingPopUp");
  r.Add<SelectHand>("SelectHand");
  r.Add<LoadingPanel>("LoadingPanel");
  r.Add<TextNeedTranslate>("TextNeedTranslate");
  r.Add<MyButton>("MyButton");
  r.Add<MenuController>("MenuController");
  // The level loop.
  r.Add<GameController>("GameController");
  r.Add<LevelManager>("LevelManager");
  r.Add<HandControl>("HandControl");
  r.Add<CharController>("CharController");
  r.Add<FixedJoystick>("FixedJoystick");
  r.Add<MoveOnDirectionByTouch>("MoveOnDirectionByTouch");
  r.Add<TestMove>("TestMove");
  r.Add<BoxLose>("BoxLose");
  r.Add<BoxDetectedWrap>("BoxDetectedWrap");
  r.Add<MyEnemy>("MyEnemy");
  r.Add<WinDouble>("WinDouble");
  r.Add<FakeDoubleWin>("FakeDoubleWin");
  r.Add<PositionHand>("PositionHand");
  r.Add<RopeHooks>("RopeHooks");
  r.Add<Observer>("Observer");
  r.Add<OnOffLight>("OnOffLight");
  r.Add<OnOffTv>("OnOffTv");
  r.Add<OnOffSmoke>("OnOffSmoke");
  r.Add<PanelEndGame>("PanelEndGame");
  r.Add<DottedLineDemo>("DottedLineDemo");
  // How the outcome looks: rewards carried home, the hit, the win panel's payoff.
  r.Add<CarriedRewards>("CarriedRewards");
  r.Add<ContactShadow>("ContactShadow");
  r.Add<HitBurst>("HitBurst");
  r.Add<ResultViewTidy>("ResultViewTidy");
  r.Add<ConfettiBurst>("ConfettiBurst");
  r.Add<WinRewardDisplay>("WinRewardDisplay");
}

// Declares the names that content and code share. HandControl compares collider tags with these
// constants to tell win zones, rewards and hazards apart, so a tag used in a level has to be in
// this list.
void DefineProjectSettings(ProjectSettings& s) {
  for (const char* tag : {tags::kWin, tags::kReward, tags::kEnemy, tags::kEnemy2, tags::kEnemy3, tags::kBoxNormal,
                          tags::kBoxWrapped}) {
    s.AddTag(tag);
  }
  // Layers are addressed by number in code; the text is the name shown for that number.
  s.SetLayerName(tags::kObstacleLayer, "Obstacle");
  s.SetLayerName(tags::kHandLayer, "Hand");
  s.SetLayerName(tags::kClearedLayer, "Cleared");
  // Back to front.
  for (const char* layer : {"Background", "Props", "Character", "Rope", "Hand", "Effects", tags::kHintSortingLayer}) {
    // The order of the calls is the drawing order: "Hand" after "Rope" puts the hand over its
    // rope, and the hint layer, added last, lies in front of the others.
    s.AddSortingLayer(layer);
  }
}

}  // namespace

// The scene registration takes no engine argument and works on the current engine, so `engine`
// should be the current one when this is called.
void InstallGame(Engine& engine) {
  RegisterEngineTypes(engine.GetRegistry());
  RegisterGameTypes(engine.GetRegistry());
  DefineProjectSettings(engine.GetProjectSettings());
  // Obstacles cleared by a win no longer stop the hand on its way home.
  Physics2D::IgnoreLayerCollision(tags::kClearedLayer, tags::kHandLayer, true);
  RegisterGameplayScene();
  RegisterMenuScene();
}

// May be called again at any time: a live DataController stands for the whole set, and the
// function then returns without creating anything. If it is absent, all five prefabs are
// instantiated in the order of the list, the player record first.
void CreatePersistentObjects() {
  static constexpr const char* kPersistent[] = {"Persistent/DataController", "Persistent/CheckResolution",
                                                "Persistent/MyFirebase", "Persistent/AppOpenAdManager",
                                                "Persistent/Sounds"};
  if (DataController::instance) return;
  for (const char* path : kPersistent) Instantiate(Resources::Load<Prefab>(path));
}

}  // namespace game
