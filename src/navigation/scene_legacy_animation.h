#pragma once
// A screen animation that plays two clips of the screen's clip player, one to show and one to
// hide, stepped here in real time rather than by the game's clock, so a screen still opens
// and closes while the time scale is 0.

#include <set>
#include <string>

#include "navigation/scene_animation.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class ClipAnimation;
class ClipState;
}  // namespace platform

namespace game {

class SceneLegacyAnimation : public SceneAnimation {
 public:
  /// The clip played to show the screen.
  std::string m_ShowAnimName = "Show";
  /// The clip played to hide it.
  std::string m_HideAnimName = "Hide";

  /// Stands the screen in the show clip's first frame.
  void HideBeforeShowing() override;
  /// Starts stepping the show clip; ends in OnShown the frame after its last pose.
  void Show() override;
  /// Starts stepping the hide clip; ends in OnHidden the frame after its last pose.
  void Hide() override;

  /// The object's own clip player; null without one.
  platform::ClipAnimation* GetAnimation();
  /// Clip seconds reached by the run in progress.
  float GetAccumTime() const { return m_AccumTime; }
  /// A clip is being stepped.
  bool IsPlayingLegacyAnim() const { return m_IsPlayingLegacyAnim; }
  /// The clip being stepped has reached its end.
  bool IsEndAnim() const { return m_IsEndAnim; }
  const std::string& GetCurrClipName() const { return m_CurrClipName; }

  /// Makes both clips last the manager's animation duration, when that is above 0.
  void Awake() override;
  /// Starts the real-time bookkeeping afresh, so time spent switched off is not stepped.
  void OnEnable() override;
  /// The requests of the base, then one real-time step of the clip being played.
  void Update() override;

  static void Reflect(platform::TypeBuilder<SceneLegacyAnimation>& t);

 private:
  /// The state of clip `name`, or null, with one warning per missing clip, when the object
  /// has no clip player or the player has no such clip.
  platform::ClipState* FindState(const std::string& name);
  void StartClip(const std::string& name, bool show);

  float m_TimeAtLastFrame = 0;
  float m_TimeAtCurrentFrame = 0;
  float m_DeltaTime = 0;
  float m_AccumTime = 0;
  /// Owned by m_Animation; read only while that lives.
  platform::ClipState* m_CurrState = nullptr;
  bool m_IsPlayingLegacyAnim = false;
  bool m_IsEndAnim = false;
  /// The run in progress shows (not hides) the screen.
  bool m_CurrIsShow = false;
  std::string m_CurrClipName;
  platform::Ref<platform::ClipAnimation> m_Animation;
  std::set<std::string> m_Warned;
};

}  // namespace game
