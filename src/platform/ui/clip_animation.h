#pragma once
// ClipAnimation is the legacy clip player: named keyframe clips over the position, scale,
// angle and group alpha of an object and its children, loaded from JSON resources. It never
// advances by itself: its owner sets each clip state's time and calls Sample, so a screen
// transition can step it in real time while the game's clock stands still.
//
// A clip file ("Animations/PopupShow" is assets/Animations/PopupShow.json):
//   {"name": "Show", "length": 0.5, "wrapMode": "Once",
//    "curves": [{"path": "Title", "property": "scale.x", "interpolation": "Smooth",
//                "keys": [[0, 0.6], [0.35, 1.06], [0.5, 1]]}]}
// "path" names a child below the player's object ("" or absent for the object itself).

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

namespace platform {

/// What one curve drives on its target.
enum class ClipProperty {
  PositionX,  ///< Anchored x on a RectTransform, local x otherwise.
  PositionY,  ///< Anchored y on a RectTransform, local y otherwise.
  ScaleX,     ///< Local scale x.
  ScaleY,     ///< Local scale y.
  Angle,      ///< Local rotation about z, in degrees.
  Alpha,      ///< The target's CanvasGroup alpha (a group is added when missing).
};

template <>
struct EnumNames<ClipProperty> {
  static constexpr std::array names{"position.x", "position.y", "scale.x", "scale.y", "angle", "alpha"};
};

/// How the values between two keys are found.
enum class ClipInterpolation {
  Linear,  ///< A straight line between the keys.
  Smooth,  ///< Eased in and out at each key (flat tangents).
  Step,    ///< The earlier key's value until the next key.
};

template <>
struct EnumNames<ClipInterpolation> {
  static constexpr std::array names{"Linear", "Smooth", "Step"};
};

/// How a time outside 0..length maps into the clip.
enum class ClipWrapMode {
  Default,       ///< On a state: the clip's own mode.
  Once,          ///< Held at the ends.
  Loop,          ///< Starts again from 0.
  PingPong,      ///< Runs back and forth.
  ClampForever,  ///< Held at the ends, as Once.
};

template <>
struct EnumNames<ClipWrapMode> {
  static constexpr std::array names{"Default", "Once", "Loop", "PingPong", "ClampForever"};
};

/// How an enabled state's pose meets what the object already shows.
enum class ClipBlendMode {
  Blend,     ///< Moves the value toward the clip's by the state's weight.
  Additive,  ///< Adds the clip's change from its first frame, times the weight.
};

/// One key of a curve: a value at a time in seconds.
struct ClipKey {
  float time = 0;
  float value = 0;
};

/// One animated value of one object.
struct ClipCurve {
  /// The target below the player's object ("" for the object itself).
  std::string path;
  ClipProperty property = ClipProperty::PositionX;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  /// At least one key, in rising time order.
  std::vector<ClipKey> keys;

  /// The value at `time` seconds; held at the first and last key outside them.
  float Evaluate(float time) const;
};

/// A named set of curves with a length and a wrap mode; loaded once and shared.
class AnimationClip : public Asset {
 public:
  std::string name;
  /// Seconds; the last key's time unless the file says otherwise.
  float length = 0;
  ClipWrapMode wrapMode = ClipWrapMode::Once;
  std::vector<ClipCurve> curves;

  /// The clip time that `time` seconds map to under `mode` (Default means the clip's mode).
  float WrapTime(float time, ClipWrapMode mode = ClipWrapMode::Default) const;

  /// Reads a clip from JSON text; null with `error` set when the text is not a valid clip.
  /// `fallbackName` names a clip whose file gives no "name".
  static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& fallbackName,
                                              std::string* error);
  static std::shared_ptr<AnimationClip> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);
};

/// The playback state of one clip on a player: its time, speed, weight and switches. The
/// player owns it; the pointer stays valid as long as the player lives.
class ClipState {
 public:
  ClipState(std::string name, std::shared_ptr<AnimationClip> clip) : name_(std::move(name)), clip_(std::move(clip)) {}

  /// Clip seconds per second of the owner's stepping; the player itself never reads it.
  float speed = 1;
  /// Clip time in seconds.
  float time = 0;
  /// 0..1, how far the pose reaches toward the clip's.
  float weight = 1;
  /// Only enabled states are applied by ClipAnimation::Sample().
  bool enabled = false;
  ClipBlendMode blendMode = ClipBlendMode::Blend;
  ClipWrapMode wrapMode = ClipWrapMode::Default;

  const std::string& GetName() const { return name_; }
  const AnimationClip& GetClip() const { return *clip_; }
  /// The clip's length in seconds.
  float GetLength() const { return clip_->length; }
  /// The time as a fraction of the length (0 for a clip of length 0).
  float GetNormalizedTime() const;
  void SetNormalizedTime(float normalized);

 private:
  friend class ClipAnimation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
};

class ClipAnimation : public Component {
 public:
  /// The clips, each reached by its name; set from data as resource paths.
  std::vector<std::shared_ptr<AnimationClip>> clips;

  /// Adds `clip` under `name` (its own name when empty), or replaces the clip of that name
  /// in its existing state.
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name = "");
  /// The state of clip `name`; null when the player has no such clip.
  ClipState* GetState(const std::string& name);
  /// Number of clips.
  int GetClipCount();
  /// The clip's length in seconds; 0 without such a clip.
  float GetLength(const std::string& name);
  /// Rewinds clip `name` to 0 and enables it alone; the pose changes at the next Sample.
  /// False without such a clip.
  bool Play(const std::string& name);
  /// Disables every state; the objects keep the pose last sampled.
  void Stop();
  /// True while some state is enabled.
  bool IsPlaying();
  /// Applies the pose of every enabled state at its time, in clip order.
  void Sample();
  /// Applies the pose of clip `name` at `time` seconds (wrapped by the clip's mode) at full
  /// weight, whatever its state; false without such a clip.
  bool Sample(const std::string& name, float time);

  static void Reflect(TypeBuilder<ClipAnimation>& t);

 private:
  void BuildStates();
  void Apply(const AnimationClip& clip, float time, float weight, ClipBlendMode mode);

  std::vector<std::unique_ptr<ClipState>> states_;
  size_t clipsSeen_ = 0;
  /// Curve targets already reported missing, so each is warned about once.
  std::vector<std::string> missingTargets_;
};

}  // namespace platform
