/*
 * Fills a component registry with the level loop's types in a single pass, each under the string
 * that scenes and prefabs use for it. It keeps no state and leaves the engine, menu and data
 * components to other registration calls.
 */
#include "gameplay/gameplay_module.h"

#include "gameplay/box_detected_wrap.h"
#include "gameplay/box_lose.h"
#include "gameplay/carried_rewards.h"
#include "gameplay/char_controller.h"
#include "gameplay/confetti_burst.h"
#include "gameplay/contact_shadow.h"
#include "gameplay/dotted_line_demo.h"
#include "gameplay/fake_double_win.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/hit_burst.h"
#include "gameplay/level_manager.h"
#include "gameplay/move_on_direction_by_touch.h"
#include "gameplay/my_enemy.h"
#include "gameplay/on_off_light.h"
#include "gameplay/on_off_smoke.h"
#include "gameplay/on_off_tv.h"
#include "gameplay/panel_end_game.h"
#include "gameplay/position_hand.h"
#include "gameplay/result_view_tidy.h"
#include "gameplay/rope_hooks.h"
#include "gameplay/test_move.h"
#include "gameplay/win_double.h"
#include "gameplay/win_reward_display.h"
#include "platform/core/component_registry.h"

namespace game {

// RegisterGameTypes adds these same names itself instead of calling this function, so a new level
// component belongs in both lists. Observer is found only there. GameController derives from
// UIProperties, which that function registers beforehand and this one does not.
void RegisterGameplayComponents(platform::ComponentRegistry& r) {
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
  r.Add<OnOffLight>("OnOffLight");
  r.Add<OnOffTv>("OnOffTv");
  r.Add<OnOffSmoke>("OnOffSmoke");
  r.Add<PanelEndGame>("PanelEndGame");
  r.Add<DottedLineDemo>("DottedLineDemo");
  // How the outcome looks: rewards carried home, the hit, the win panel's payoff.
  r.Add<CarriedRewards>("CarriedRewards");
  // These entries are presentation types, but they need registering like the rest: a prefab that
  // names one can't be resolved from a registry that lacks it.
  r.Add<ContactShadow>("ContactShadow");
  r.Add<HitBurst>("HitBurst");
  r.Add<ResultViewTidy>("ResultViewTidy");
  r.Add<ConfettiBurst>("ConfettiBurst");
  r.Add<WinRewardDisplay>("WinRewardDisplay");
}

}  // namespace game
