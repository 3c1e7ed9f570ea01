#pragma once
// The gameplay screen: loads the level the save record points to, puts the chosen hand skin on
// the hand, shows the level number, slides its buttons in, handles every button of the scene
// (restart, next, back, shop, hint, the level-test controls), settles the outcome into the end
// panel and drives the result camera. One class across four files, by job: game_controller.cpp
// (creation and level loading), _buttons.cpp, _end_panel.cpp and _result_camera.cpp.

#include <memory>
#include <string>
#include <vector>

#include "bases/ui_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"
#include "platform/tween/tween.h"

namespace platform {
class Button;
class Image;
class InputField;
class Prefab;
class Text;
class TweenAnimation;
}  // namespace platform

namespace game {

class DataController;
class LevelManager;
class LoadingPanel;
class MusicController;
class TextNeedTranslate;

class GameController : public UIProperties {
 public:
  using Objects = std::vector<platform::Ref<platform::GameObject>>;

  /// The live gameplay screen.
  static inline platform::Instance<GameController> instance{};
  static GameController* Get() { return instance.get().Get(); }

  platform::Ref<DataController> _datacontrol;
  platform::Ref<LevelManager> _levelmanager;
  platform::Ref<TextNeedTranslate> txtCrrLevel;
  /// The end panel: child 2 is the win header, child 3 the lose header.
  platform::Ref<platform::GameObject> panelEnd;
  platform::Ref<TextNeedTranslate> textPanel;
  /// Level-test input: a level position typed in decimal.
  platform::Ref<platform::InputField> IF;
  /// Level-test controls (the input field and its OK button).
  platform::Ref<platform::GameObject> TestLv;
  platform::Ref<LoadingPanel> loadPanel;
  platform::Ref<MusicController> _musicControl;
  /// The hint-path object, inactive until shown.
  platform::Ref<platform::GameObject> hint;
  platform::Ref<platform::Button> btnHint;
  platform::Ref<platform::Button> btnBack;
  platform::Ref<platform::Button> btnShop;
  platform::Ref<platform::TweenAnimation> dtAnimWin;
  platform::Ref<platform::TweenAnimation> dtAnimLose;
  /// End-panel items popping in after a win or a loss; one is named "next".
  Objects itemsWin;
  Objects itemsLose;
  platform::Ref<platform::GameObject> btnBatHack;
  /// The item named "next" found while popping in the items.
  platform::Ref<platform::GameObject> itemNext;

  // Buttons (game_controller_buttons.cpp).
  void Restart();
  void Back(int id);
  void NextCurrentLevel(bool isNeedADSToNext);
  void BtnShop();
  void BtnHint();
  void BtnOK();
  void BtnBatHack();

  /// Loads the sprite of the selected hand skin onto the hand.
  void LoadHand();
  /// Places the native ad at the anchor that fits the screen's state.
  void CheckActiveDisplayNativeAds();
  /// Advances the level, then reloads the gameplay scene.
  void Next();
  /// Shows the hint path.
  void ShowHint();
  /// Slides the top and bottom buttons back off the screen.
  void ReBtn();

  // The end of a level (game_controller_end_panel.cpp, game_controller_result_camera.cpp).
  void SetZoomInfo(platform::Transform* _pointZoom, float _maxOrtho, float _speedZoom, float _speedMoveCam);
  void OnUpdateResult(float deltaTime);
  platform::Routine SetPanel(float seconds, Objects items);
  platform::Routine ItemAnimation(Objects items);
  void AnimBtnNext(platform::GameObject* item);

  /// Won: the hand's isWin with count not 1. Lost: isLose, or count 1.
  static bool IsWon(bool isWin, int count) { return isWin && count != 1; }
  static bool IsLost(bool isWin, bool isLose, int count) { return !IsWon(isWin, count) && (isLose || count == 1); }
  /// The end panel's line, drawn at random: "win1".."win14" after a win, "lose1".."lose10" after a loss.
  static std::string PanelTerm(bool won);

  /// The level number shown: the record's position + 1.
  int GetShownLevel() const { return lv; }
  int GetZoomPhase() const { return donezoom; }
  float GetMaxOrtho() const { return maxOrtho; }
  float GetMaxOrthoTemp() const { return maxOrthoTemp; }
  bool IsPanelSettled() const { return donePanel; }
  const std::string& GetLevelPath() const { return pathTemp; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  static void Reflect(platform::TypeBuilder<GameController>& t);

 private:
  void LoadLevel();
  void AutoHint();
  void SetButton();
  void SetOldTransButton();
  void MoveBtn();
  void AnUIFunc();
  void ChangeTxtCrrLevel();
  void SettleOutcome();
  /// Slides the buttons away, chooses the header and line, reports the outcome, schedules the panel.
  void ShowOutcome(bool won);
  /// Raises the level position by one (or to `typed`) and the highest level with it.
  void AdvanceLevel(const int* typed = nullptr);
  void HideNativeAd();

  bool donePanel = false;
  float oldtransBack = 0, oldtransShop = 0, oldtransHint = 0;
  std::vector<platform::Ref<platform::Transform>> pointNative;
  float y = 0;
  std::vector<platform::Ref<platform::Image>> imageAn;
  std::vector<platform::Ref<platform::Text>> textAn;
  platform::Color colorAn{1, 1, 1, 0};
  std::shared_ptr<platform::Prefab> level;
  std::string pathTemp;
  int lv = 0;
  std::string txtLevelOld;
  std::string path;
  platform::Vector3 pointZoom{0, 0, 0};
  float maxOrtho = 0;
  float speedZoom = 0;
  float speedMoveCam = 0;
  float maxOrthoTemp = 0;
  int donezoom = 0;
  /// The pop-in tween of `itemNext`, stopped by the final touch.
  platform::Tween itemNextPop;
};

}  // namespace game
