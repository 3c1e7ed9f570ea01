#pragma once
// Plays a skeleton's animations on numbered tracks and tells listeners what happens: a track
// entry starts, completes a loop, ends, and raises the events keyed in its animation, each once
// per loop when its clock reaches the key's time. Higher tracks are applied over lower ones;
// switching an animation can crossfade from the previous one. Notifications are delivered after
// the call that caused them has finished its own work, so a handler may set animations freely.

#include "platform/core/event.h"
#include "platform/skeleton/skeleton.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Animation;
struct EventData;
class SkeletonData;

/// One firing of an animation event, with its payload (the key's, else the event's defaults).
struct AnimationEvent {
  /// The event definition; owned by the skeleton data.
  const EventData* data = nullptr;
  /// Seconds into the animation at which the key sits.
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;

  /// The definition, whose `name` says which event this is.
  const EventData& GetData() const { return *data; }
};

/// One animation played on a track. Owned by its AnimationState; a pointer to it stays valid
/// until the state's first Update after the entry's end notification.
class TrackEntry {
 public:
  TrackEntry(const Animation& animation, int trackIndex, bool loop);

  /// The animation played; its `name` says which.
  const Animation& GetAnimation() const { return *animation_; }
  int GetTrackIndex() const { return trackIndex_; }
  bool GetLoop() const { return loop_; }
  /// Takes effect from the next update.
  void SetLoop(bool loop) { loop_ = loop; }
  /// Scaled seconds since the entry started playing (it keeps counting past the end).
  double GetTrackTime() const { return trackTime_; }
  /// The animation's clock: the track time wrapped into one loop, or held at the end.
  float GetAnimationTime() const;
  /// Seconds in one play of the animation.
  float GetDuration() const;
  /// Loops completed so far (a non-looping entry completes once, at its end).
  int GetCompletionCount() const { return completions_; }
  /// True once a non-looping entry has reached its end, or a looping one its first loop's end.
  bool IsComplete() const { return completions_ > 0; }

  /// Multiplies the state's time for this entry; not below 0.
  float timeScale = 1;
  /// Seconds over which this entry fades in over the one it replaced, set from the state's mix
  /// settings when it starts. Lowering it right after SetAnimation shortens the fade (0 ends it
  /// at the next update); a fade only happens when a mix applied at the switch.
  float mixDuration = 0;
  /// For a queued entry: the previous entry's track time at which this one starts.
  double delay = 0;

  /// The entry this one is fading in over, or null; owned by this entry.
  TrackEntry* GetMixingFrom() const { return mixingFrom_.get(); }
  /// Seconds of the crossfade elapsed so far.
  float GetMixTime() const { return mixTime_; }

 private:
  friend class AnimationState;
  const Animation* animation_;
  int trackIndex_;
  bool loop_;
  double trackTime_ = 0;
  bool advanced_ = false;  // the first advance includes time 0 itself
  int completions_ = 0;
  float mixTime_ = 0;
  std::unique_ptr<TrackEntry> mixingFrom_;
};

class AnimationState {
 public:
  /// A state with no data: every animation name is unknown.
  AnimationState();
  /// A state that plays the animations of `data` (shared ownership).
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  /// Ends every track (notifications included) and plays `data`'s animations from now on.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* GetData() const { return data_.get(); }
  /// The figure's name, used in log lines about it.
  void SetOwnerName(std::string name) { ownerName_ = std::move(name); }

  /// Plays animation `name` on `track` now, replacing what plays there (which ends, after a
  /// crossfade when a mix applies) and dropping what was queued. Returns the new entry, or null
  /// after logging when the name is unknown or the track outside 0..31; then nothing changes.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  /// Queues animation `name` after the last entry of `track`: it starts when that entry's track
  /// time reaches `delay` seconds, or its animation's duration when `delay` is 0 or less. On an
  /// empty track it starts now. Null after logging for an unknown name.
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  /// Ends what plays on `track` and drops its queue; the skeleton returns to what lower tracks
  /// (or the setup pose) give.
  void ClearTrack(int track);
  void ClearTracks();
  /// What plays on `track`, or null; owned by this state.
  TrackEntry* GetCurrent(int track) const;
  int GetTrackCount() const { return static_cast<int>(tracks_.size()); }

  /// Advances every track by `deltaSeconds` (times the state's time scale), then delivers the
  /// events, completions, starts and ends that happened, in time order.
  void Update(float deltaSeconds);
  /// Poses `skeleton` (made from the same data): the setup pose, then each track from 0 up,
  /// crossfades blended. The caller updates the world transform afterwards.
  void Apply(Skeleton& skeleton) const;

  /// Crossfade seconds between two named animations, used when `to` replaces `from`.
  void SetMix(const std::string& from, const std::string& to, float seconds);
  /// The crossfade for `from` to `to`: the pair's setting, else `defaultMix`.
  float GetMix(const std::string& from, const std::string& to) const;

  /// Multiplies the time of every track; not below 0.
  float timeScale = 1;
  /// Crossfade seconds for pairs without their own setting; 0 switches at once.
  float defaultMix = 0;
  /// Changes each time an animation starts or a track is cleared, so a pose can tell it is stale.
  std::uint64_t GetVersion() const { return version_; }

  /// An entry began playing.
  Event<TrackEntry&> onStart;
  /// An entry reached the end of its animation (each loop, for a looping one).
  Event<TrackEntry&> onComplete;
  /// An entry stopped playing: replaced (after its crossfade), cleared, or its state's data
  /// changed. Its last notification; the entry is freed afterwards.
  Event<TrackEntry&> onEnd;
  /// An animation event was reached by the entry playing it.
  Event<TrackEntry&, const AnimationEvent&> onEvent;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };
  struct Notice {
    enum class Kind { Start, Complete, End, Event };
    Kind kind;
    TrackEntry* entry;
    AnimationEvent event;
  };

  const Animation* FindAnimation(const std::string& name, const char* where) const;
  Track* EnsureTrack(int track, const char* where);
  void StartEntry(Track& track, std::unique_ptr<TrackEntry> entry);
  void UpdateTrack(Track& track, float delta);
  void UpdateMix(TrackEntry& entry, float delta);
  /// Moves `entry`'s clock to `to`, noting the events and completions passed on the way; with
  /// `endsThere` the entry stops at `to`, so a loop that would begin there raises nothing.
  void Advance(TrackEntry& entry, double to, bool endsThere);
  /// Notes the end of `entry` (and of what it was fading over) and keeps it until delivered.
  void Retire(std::unique_ptr<TrackEntry> entry);
  void Deliver();

  std::shared_ptr<const SkeletonData> data_;
  std::string ownerName_ = "skeleton";
  std::vector<Track> tracks_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
  std::deque<Notice> notices_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  // Data replaced by SetData, kept while retired entries still point into its animations.
  std::vector<std::shared_ptr<const SkeletonData>> retiredData_;
  bool delivering_ = false;
  std::uint64_t version_ = 0;
  // Scratch poses for crossfades, kept to avoid allocating every frame.
  mutable SkeletonPose base_, from_, to_;
};

}  // namespace platform
