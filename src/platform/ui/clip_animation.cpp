/*
 * Turns JSON text into keyframe clips and writes their sampled values onto a transform tree.
 * Parsing rejects malformed curves up front, so a parsed curve has at least one key and strictly
 * rising times. The player builds named states from its `clips` list on demand, which is why its
 * lookups and queries go through BuildStates first. Sampling wraps a state's time, evaluates the
 * clip's curves and passes the results to Write, mixed with the value from Read when the weight is
 * partial or the mode is additive.
 */
#include "platform/ui/clip_animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_check.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// ---- curves and clips ----

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // These two returns hold the end values and leave `time` strictly between the first and last
  // key, so `next` below has a key before it and is not the end iterator.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it starts the span.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  // For keys (0, 0) and (2, 10) at time 0.5, u is 0.25: Linear gives 2.5, Smooth 1.5625 and Step
  // 0. Strictly rising key times keep the divisor above zero.
  const float u = (time - a.time) / (b.time - a.time);
  switch (interpolation) {
    case ClipInterpolation::Step: return a.value;
    case ClipInterpolation::Smooth: return a.value + (b.value - a.value) * (u * u * (3 - 2 * u));
    case ClipInterpolation::Linear: break;
  }
  return a.value + (b.value - a.value) * u;
}

float AnimationClip::WrapTime(float time, ClipWrapMode mode) const {
  // Parse refuses Default as a clip's own mode; a clip built in code that still has it ends up in
  // the clamping case.
  if (mode == ClipWrapMode::Default) mode = wrapMode;
  // Must come before the switch: std::fmod by a zero length would give NaN.
  if (length <= 0) return 0;
  switch (mode) {
    case ClipWrapMode::Loop: {
      // std::fmod keeps the sign of `time`, so negative results are shifted up: with length 2,
      // -0.5 becomes 1.5. A time of exactly 2 maps to 0, the first frame and not the last.
      float t = std::fmod(time, length);
      return t < 0 ? t + length : t;
    }
    case ClipWrapMode::PingPong: {
      // One period is a run there and back, twice the length: with length 2, time 3 is on the way
      // back and maps to 4 - 3 = 1.
      float t = std::fmod(time, 2 * length);
      if (t < 0) t += 2 * length;
      return t <= length ? t : 2 * length - t;
    }
    default: return std::clamp(time, 0.0f, length);
  }
}

namespace {

// Matches text against the name table, case-sensitively, and casts the index to the enum, so the
// names must stand in enumerator order with values counting from 0. `out` is unchanged on failure,
// which lets an optional field keep its default.
template <class E>
bool ReadEnum(const nlohmann::json& j, E& out) {
  if (!j.is_string()) return false;
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < names.size(); ++i) {
    if (j.get<std::string>() == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

template <class E>
std::string NameList() {
  std::string list;
  for (const char* name : EnumNames<E>::names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// The range check runs on the double, before the value is narrowed to float; `out` is unchanged on
// failure.
bool ReadNumber(const nlohmann::json& j, float& out) {
  if (!j.is_number() || !IsSaneNumber(j.get<double>())) return false;
  out = j.get<float>();
  return true;
}

// Rejects fields outside `allowed`, so a misspelled name is reported instead of silently ignored.
// `j` must be an object, because the iterator's key() is not available on other values; both
// callers test that first.
bool Only(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string& unknown) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
      unknown = it.key();
      return false;
    }
  }
  return true;
}

// Errors are phrases without a subject: Parse puts "curve 0 " in front and LoadResource the file,
// which together read as one sentence.
bool ReadCurve(const nlohmann::json& j, ClipCurve& curve, std::string& error) {
  std::string unknown;
  if (!j.is_object()) return error = "expects each curve as an object", false;
  if (!Only(j, {"path", "property", "interpolation", "keys"}, unknown))
    return error = "has no curve field '" + unknown + "'", false;
  // The contains test has to precede the lookup: on a const JSON object, operator[] with a missing
  // key is undefined.
  if (j.contains("path")) {
    if (!j["path"].is_string()) return error = "expects \"path\" as text", false;
    curve.path = j["path"].get<std::string>();
  }
  if (!j.contains("property") || !ReadEnum(j["property"], curve.property))
    return error = "expects \"property\" as one of " + NameList<ClipProperty>(), false;
  if (j.contains("interpolation") && !ReadEnum(j["interpolation"], curve.interpolation))
    return error = "expects \"interpolation\" as one of " + NameList<ClipInterpolation>(), false;
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    return error = "expects \"keys\" as a list of [time, value] pairs, at least one", false;
  for (const nlohmann::json& key : j["keys"]) {
    ClipKey k;
    if (!key.is_array() || key.size() != 2 || !ReadNumber(key[0], k.time) || !ReadNumber(key[1], k.value))
      return error = "expects each key as [time, value] with two numbers", false;
    if (k.time < 0) return error = "has a key before time 0", false;
    // Equal times are refused too, since two keys at the same time would leave Evaluate a span of
    // zero width.
    if (!curve.keys.empty() && k.time <= curve.keys.back().time)
      return error = "expects the keys of a curve in rising time order", false;
    curve.keys.push_back(k);
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& fallbackName,
                                                    std::string* error) {
  std::string message;
  auto fail = [&](const std::string& what) -> std::shared_ptr<AnimationClip> {
    if (error) *error = what;
    return nullptr;
  };
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
  std::string unknown;
  if (!Only(j, {"name", "length", "wrapMode", "curves"}, unknown)) return fail("has no clip field '" + unknown + "'");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = fallbackName;
  if (j.contains("name")) {
    if (!j["name"].is_string() || j["name"].get<std::string>().empty()) return fail("expects \"name\" as text");
    clip->name = j["name"].get<std::string>();
  }
  if (j.contains("wrapMode") && (!ReadEnum(j["wrapMode"], clip->wrapMode) || clip->wrapMode == ClipWrapMode::Default))
    return fail("expects \"wrapMode\" as one of Once, Loop, PingPong, ClampForever");
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) return fail("expects \"curves\" as a list");
    for (const nlohmann::json& c : j["curves"]) {
      ClipCurve curve;
      // The curve is not stored yet, so the list's size is its zero-based index in the message.
      if (!ReadCurve(c, curve, message)) return fail("curve " + std::to_string(clip->curves.size()) + " " + message);
      clip->length = std::max(clip->length, curve.keys.back().time);
      clip->curves.push_back(std::move(curve));
    }
  }
  // Read after the curves so that it overrides the length derived from their last keys. A longer
  // value holds the final pose until the end; a shorter one keeps wrapped times from reaching the
  // later keys.
  if (j.contains("length") && (!ReadNumber(j["length"], clip->length) || clip->length < 0))
    return fail("expects \"length\" as a number of seconds, 0 or more");
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadResource(ResourceCache& cache, const std::string& path,
                                                           std::string* error) {
  const std::string file = cache.Resolve(path, {".json"});
  // An unresolved path returns null with `error` untouched, while a file that cannot be read or
  // parsed sets it.
  if (file.empty()) return nullptr;
  std::string text;
  if (!ResourceCache::ReadFile(file, text)) {
    *error = "cannot read animation clip '" + file + "'";
    return nullptr;
  }
  // The fallback name is the last path segment: "Animations/PopupShow" gives "PopupShow".
  const size_t slash = path.find_last_of('/');
  std::string message;
  auto clip = Parse(text, slash == std::string::npos ? path : path.substr(slash + 1), &message);
  if (!clip) *error = "animation clip '" + file + "' " + message;
  return clip;
}

// ---- states ----

float ClipState::GetNormalizedTime() const {
  // The raw time is divided without wrapping, so time 3 in a clip of length 2 gives 1.5.
  const float length = GetLength();
  return length > 0 ? time / length : 0;
}

void ClipState::SetNormalizedTime(float normalized) { time = normalized * GetLength(); }

// ---- the player ----

void ClipAnimation::BuildStates() {
  // `clipsSeen_` marks how far `clips` has been turned into states, so clips appended later are
  // picked up at the next call, but a changed entry before the mark is not noticed.
  for (; clipsSeen_ < clips.size(); ++clipsSeen_) {
    const std::shared_ptr<AnimationClip>& clip = clips[clipsSeen_];
    if (!clip) continue;
    // A later clip with a known name takes over that state, which keeps its time, weight and
    // switches.
    auto same = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == clip->name; });
    if (same != states_.end()) {
      (*same)->clip_ = clip;
    } else {
      // States are held by pointer so that a ClipState handed out by GetState stays put when the
      // vector grows.
      states_.push_back(std::make_unique<ClipState>(clip->name, clip));
    }
  }
}

void ClipAnimation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  ERR_FAIL_IF(!clip, "'{}' was given no clip to add", GetGameObject()->GetName());
  // Pending entries of `clips` must become states first; otherwise the mark advanced below would
  // count one of them in place of the new clip.
  BuildStates();
  const std::string key = name.empty() ? clip->name : name;
  for (auto& state : states_) {
    if (state->name_ == key) {
      state->clip_ = std::move(clip);
      return;
    }
  }
  clips.push_back(clip);
  // Counts the new entry as seen, or BuildStates would add it again under the clip's own name when
  // `name` differs.
  ++clipsSeen_;
  states_.push_back(std::make_unique<ClipState>(key, std::move(clip)));
}

ClipState* ClipAnimation::GetState(const std::string& name) {
  BuildStates();
  for (auto& state : states_) {
    if (state->name_ == name) return state.get();
  }
  return nullptr;
}

int ClipAnimation::GetClipCount() {
  // Counts states, so null entries and repeated names in `clips` do not add to the number.
  BuildStates();
  return static_cast<int>(states_.size());
}

float ClipAnimation::GetLength(const std::string& name) {
  ClipState* state = GetState(name);
  return state ? state->GetLength() : 0;
}

bool ClipAnimation::Play(const std::string& name) {
  ClipState* chosen = GetState(name);
  // An unknown name returns before anything is disabled, so whatever was playing stays enabled.
  if (!chosen) return false;
  for (auto& state : states_) state->enabled = false;
  chosen->enabled = true;
  chosen->time = 0;
  return true;
}

void ClipAnimation::Stop() {
  BuildStates();
  for (auto& state : states_) state->enabled = false;
}

bool ClipAnimation::IsPlaying() {
  BuildStates();
  // Passing the end of a clip does not change the answer, since nothing here clears `enabled` by
  // time; the owner has to disable the state or call Stop.
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void ClipAnimation::Sample() {
  BuildStates();
  for (auto& state : states_) {
    if (!state->enabled) continue;
    // States apply one after another onto the same objects, so a later one blends over the result
    // of the earlier ones, and at full weight in Blend mode it replaces them on shared properties.
    Apply(*state->clip_, state->clip_->WrapTime(state->time, state->wrapMode), std::clamp(state->weight, 0.0f, 1.0f),
          state->blendMode);
  }
}

bool ClipAnimation::Sample(const std::string& name, float time) {
  ClipState* state = GetState(name);
  if (!state) return false;
  // The state only serves to find the clip; its time, weight and enabled flag are neither used nor
  // changed.
  Apply(*state->clip_, state->clip_->WrapTime(time), 1, ClipBlendMode::Blend);
  return true;
}

namespace {

float Read(Transform* t, ClipProperty property) {
  auto* rect = dynamic_cast<RectTransform*>(t);
  switch (property) {
    case ClipProperty::PositionX: return rect ? rect->GetAnchoredPosition().x : t->GetLocalPosition().x;
    case ClipProperty::PositionY: return rect ? rect->GetAnchoredPosition().y : t->GetLocalPosition().y;
    case ClipProperty::ScaleX: return t->GetLocalScale().x;
    case ClipProperty::ScaleY: return t->GetLocalScale().y;
    case ClipProperty::Angle: return t->GetLocalAngle();
    case ClipProperty::Alpha: {
      auto* group = t->GetGameObject()->GetComponent<CanvasGroup>();
      // Without a group the branch is unfaded, which matches the alpha of 1 that a newly added
      // group starts with.
      return group ? group->alpha : 1;
    }
  }
  return 0;
}

void Write(Transform* t, ClipProperty property, float value) {
  auto* rect = dynamic_cast<RectTransform*>(t);
  switch (property) {
    case ClipProperty::PositionX:
    case ClipProperty::PositionY: {
      const bool x = property == ClipProperty::PositionX;
      if (rect) {
        // Reads the whole vector and replaces one component, so a curve on x leaves y as it was.
        Vector2 p = rect->GetAnchoredPosition();
        (x ? p.x : p.y) = value;
        rect->SetAnchoredPosition(p);
      } else {
        Vector3 p = t->GetLocalPosition();
        (x ? p.x : p.y) = value;
        t->SetLocalPosition(p);
      }
      break;
    }
    case ClipProperty::ScaleX:
    case ClipProperty::ScaleY: {
      Vector3 s = t->GetLocalScale();
      (property == ClipProperty::ScaleX ? s.x : s.y) = value;
      t->SetLocalScale(s);
      break;
    }
    case ClipProperty::Angle: t->SetLocalAngle(value); break;
    case ClipProperty::Alpha: {
      GameObject* go = t->GetGameObject();
      // The group is added on the first write and stays on the object afterwards.
      auto* group = go->GetComponent<CanvasGroup>();
      (group ? group : go->AddComponent<CanvasGroup>())->alpha = value;
      break;
    }
  }
}

}  // namespace

void ClipAnimation::Apply(const AnimationClip& clip, float time, float weight, ClipBlendMode mode) {
  for (const ClipCurve& curve : clip.curves) {
    Transform* target = curve.path.empty() ? GetTransform() : GetTransform()->Find(curve.path);
    if (!target) {
      // The key joins clip and path, so the same missing child is reported separately for another
      // clip.
      const std::string key = clip.name + "/" + curve.path;
      if (std::find(missingTargets_.begin(), missingTargets_.end(), key) == missingTargets_.end()) {
        missingTargets_.push_back(key);
        Log::Warning("clip '{}' on '{}' animates '{}', which is not below the object; that curve is skipped", clip.name,
                     GetGameObject()->GetName(), curve.path);
      }
      continue;
    }
    const float value = curve.Evaluate(time);
    if (mode == ClipBlendMode::Additive) {
      // The offset is measured from the curve's value at time 0 and added to what the target shows
      // now. A target at 2, a curve going from 1 to 1.5 and weight 0.5 give 2.25; sampling again
      // starts from that result.
      Write(target, curve.property, Read(target, curve.property) + (value - curve.Evaluate(0)) * weight);
    } else if (weight >= 1) {
      // Full weight writes the clip's value exactly, independent of the current pose.
      Write(target, curve.property, value);
    } else {
      // At weight 0.5, a target at 0 and a clip value of 10 give 5, and a second call moves on to
      // 7.5.
      const float now = Read(target, curve.property);
      Write(target, curve.property, now + (value - now) * weight);
    }
  }
}

// Data fills the clip list alone; the states follow from it at the first call that needs them.
void ClipAnimation::Reflect(TypeBuilder<ClipAnimation>& t) { t.Field("clips", &ClipAnimation::clips); }

}  // namespace platform
