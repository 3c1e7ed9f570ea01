/*
 * Runs animation entries on tracks: Update moves the clocks, starts queued entries when they fall
 * due and ages crossfades, and Apply reads those clocks to pose a skeleton. Whatever happens on
 * the way is first recorded in one shared notice queue, and Deliver calls the handlers once the
 * tracks are consistent again. Entries that end move to a retired list instead of being destroyed
 * at once, because notices and handlers still hold raw pointers to them; a later Update outside
 * delivery frees them.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

namespace {
// Enough for every layering a figure needs; a larger index is almost surely a mistake.
constexpr int kMaxTracks = 32;
}  // namespace

// --- TrackEntry ---

TrackEntry::TrackEntry(const Animation& animation, int trackIndex, bool loop)
    : animation_(&animation), trackIndex_(trackIndex), loop_(loop) {}

float TrackEntry::GetDuration() const { return animation_->duration; }

float TrackEntry::GetAnimationTime() const {
  const double duration = animation_->duration;
  if (duration <= 0) return 0;
  // At a track time of 5 with a duration of 2, a loop reads 1 and a single play stays at 2; a loop
  // at exactly 4 reads 0.
  if (loop_) return static_cast<float>(std::fmod(trackTime_, duration));
  return static_cast<float>(std::min(trackTime_, duration));
}

// --- AnimationState ---

AnimationState::AnimationState() = default;

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  // The tracks end while the old data is still current. That data is then parked, since retired
  // entries and their undelivered notices point into it.
  ClearTracks();
  if (data_) retiredData_.push_back(std::move(data_));
  data_ = std::move(data);
}

const Animation* AnimationState::FindAnimation(const std::string& name, const char* where) const {
  if (!data_) {
    Log::Error("AnimationState::{}: '{}' has no skeleton data, so it cannot play '{}'", where, ownerName_, name);
    return nullptr;
  }
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) {
    Log::Error("AnimationState::{}: '{}' has no animation named '{}' (skeleton '{}'); nothing changed", where,
               ownerName_, name, data_->GetPath().empty() ? data_->name : data_->GetPath());
  }
  return animation;
}

AnimationState::Track* AnimationState::EnsureTrack(int track, const char* where) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Error("AnimationState::{}: '{}' has no track {} (tracks are 0..{}); nothing changed", where, ownerName_, track,
               kMaxTracks - 1);
    return nullptr;
  }
  // Growing may move the Track objects, so a Track pointer is good only until the next growth; the
  // entries are separate heap objects and keep their addresses.
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1);
  return &tracks_[static_cast<size_t>(track)];
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* animation = FindAnimation(name, "SetAnimation");
  if (!animation) return nullptr;
  Track* t = EnsureTrack(track, "SetAnimation");
  if (!t) return nullptr;
  t->queue.clear();
  auto entry = std::make_unique<TrackEntry>(*animation, track, loop);
  TrackEntry* raw = entry.get();
  StartEntry(*t, std::move(entry));
  Deliver();
  // Still valid if a handler has just replaced the entry, as it then sits in the retired list.
  return raw;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const Animation* animation = FindAnimation(name, "AddAnimation");
  if (!animation) return nullptr;
  Track* t = EnsureTrack(track, "AddAnimation");
  if (!t) return nullptr;
  auto entry = std::make_unique<TrackEntry>(*animation, track, loop);
  TrackEntry* raw = entry.get();
  if (!t->current) {
    StartEntry(*t, std::move(entry));
    Deliver();
    return raw;
  }
  const TrackEntry& previous = t->queue.empty() ? *t->current : *t->queue.back();
  // The delay counts on the previous entry's clock, not from now: behind a 2-second animation a
  // delay of 0 becomes 2, even when that animation loops.
  entry->delay = delay > 0 ? delay : previous.GetDuration();
  t->queue.push_back(std::move(entry));
  return raw;
}

void AnimationState::StartEntry(Track& track, std::unique_ptr<TrackEntry> entry) {
  ++version_;
  if (track.current) {
    const float mix = GetMix(track.current->animation_->name, entry->animation_->name);
    // With a mix, the outgoing entry's end is noted only when its fade is over; without one it is
    // noted here, ahead of the new entry's start.
    if (mix > 0) {
      // Only the latest outgoing entry fades; one interrupted mid-fade ends here.
      if (track.current->mixingFrom_) Retire(std::move(track.current->mixingFrom_));
      entry->mixDuration = mix;
      entry->mixingFrom_ = std::move(track.current);
    } else {
      Retire(std::move(track.current));
    }
  }
  notices_.push_back({Notice::Kind::Start, entry.get(), {}});
  track.current = std::move(entry);
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
  // The entry being faded over ends first, so its end notice precedes this one's.
  if (entry->mixingFrom_) Retire(std::move(entry->mixingFrom_));
  if (delivering_) {
    // A handler replaced this entry: what it would still have raised later in the same step
    // no longer happens, since from the handler's moment on the entry is not playing.
    const TrackEntry* ended = entry.get();
    std::erase_if(notices_, [ended](const Notice& n) {
      return n.entry == ended && (n.kind == Notice::Kind::Event || n.kind == Notice::Kind::Complete);
    });
  }
  notices_.push_back({Notice::Kind::End, entry.get(), {}});
  retired_.push_back(std::move(entry));
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  if (t.current) {
    ++version_;
    Retire(std::move(t.current));
  }
  Deliver();
}

void AnimationState::ClearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    if (t.current) {
      ++version_;
      Retire(std::move(t.current));
    }
  }
  Deliver();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[static_cast<size_t>(track)].current.get();
}

void AnimationState::Update(float deltaSeconds) {
  // A handler may call Update; freeing then would destroy entries that the running handler or
  // waiting notices still refer to.
  if (!delivering_) {
    retired_.clear();
    retiredData_.clear();
  }
  const float delta = deltaSeconds * std::max(timeScale, 0.0f);
  for (Track& t : tracks_) UpdateTrack(t, delta);
  Deliver();
}

void AnimationState::UpdateTrack(Track& track, float delta) {
  TrackEntry* e = track.current.get();
  if (!e) return;
  UpdateMix(*e, delta);
  double step = static_cast<double>(delta) * std::max(e->timeScale, 0.0f);
  for (;;) {
    const double target = e->trackTime_ + step;
    if (track.queue.empty() || target < track.queue.front()->delay) {
      Advance(*e, target, false);
      return;
    }
    // The queued entry is due within this step: finish the current one up to that moment and
    // give the rest of the step to the next, so timing stays exact across the switch.
    const double due = std::max(track.queue.front()->delay, e->trackTime_);
    // A delay already behind the clock makes the switch due now; the clock is not moved back.
    Advance(*e, due, true);
    const double scale = std::max(e->timeScale, 0.0f);
    // The rest is turned back into state time before the next entry applies its own scale. With
    // scale 2, delta 0.5, clock 1.5 and delay 2, the target is 2.5, due is 2 and 0.25 seconds are
    // left. A paused entry has no rate to divide by and passes on nothing.
    const double leftover = scale > 0 ? (target - due) / scale : 0.0;
    std::unique_ptr<TrackEntry> next = std::move(track.queue.front());
    track.queue.pop_front();
    StartEntry(track, std::move(next));
    // StartEntry moved the old entry away, so `e` must be read again. Looping on lets one long
    // step pass through several short entries.
    e = track.current.get();
    UpdateMix(*e, static_cast<float>(leftover));
    step = leftover * std::max(e->timeScale, 0.0f);
  }
}

// Fade time runs on the state's clock, not the entry's own time scale, so a paused entry still
// finishes its fade.
void AnimationState::UpdateMix(TrackEntry& entry, float delta) {
  TrackEntry* from = entry.mixingFrom_.get();
  if (!from) return;
  entry.mixTime_ += delta;
  // The outgoing animation keeps moving while it fades, but its events no longer fire.
  from->trackTime_ += static_cast<double>(delta) * std::max(from->timeScale, 0.0f);
  if (entry.mixTime_ >= entry.mixDuration) Retire(std::move(entry.mixingFrom_));
}

void AnimationState::Advance(TrackEntry& e, double to, bool endsThere) {
  const double from = e.trackTime_;
  const bool first = !e.advanced_;
  e.advanced_ = true;
  // A moment counts when the clock passes it or lands on it; time 0 counts on the first step.
  auto reached = [&](double t) { return (t > from || (first && t >= from)) && t <= to; };
  const Animation& animation = *e.animation_;
  const double duration = animation.duration;
  auto noteEvents = [&](double base) {
    for (const EventKey& key : animation.events) {
      if (!reached(base + key.time)) continue;
      AnimationEvent fired{&data_->events[static_cast<size_t>(key.event)], key.time, key.intValue, key.floatValue,
                           key.stringValue};
      notices_.push_back({Notice::Kind::Event, &e, std::move(fired)});
    }
  };
  // A single play's clock runs on past the end, so the end is crossed once. A zero duration also
  // goes here, as the loop arithmetic divides by it.
  if (!e.loop_ || duration <= 0) {
    noteEvents(0);
    if (reached(duration)) {
      ++e.completions_;
      notices_.push_back({Notice::Kind::Complete, &e, {}});
    }
  } else {
    const auto firstLoop = first ? 0 : static_cast<long long>(std::floor(from / duration));
    const auto lastLoop = static_cast<long long>(std::floor(to / duration));
    // Going loop by loop puts one loop's notices ahead of the next one's: with duration 1, moving
    // from 0.8 to 2.1 visits loops 0, 1 and 2 and notes completions at 1 and 2.
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
      const double base = static_cast<double>(loop) * duration;
      // With duration 2 and a stop at 2, loop 0 completes but the time-0 keys of loop 1 are not
      // raised.
      if (endsThere && loop > firstLoop && base >= to) break;  // a loop it will not play
      noteEvents(base);
      if (reached(base + duration)) {
        e.completions_ = static_cast<int>(loop + 1);
        notices_.push_back({Notice::Kind::Complete, &e, {}});
      }
    }
  }
  e.trackTime_ = to;
}

void AnimationState::Deliver() {
  if (delivering_) return;  // the outer delivery picks up what handlers cause
  delivering_ = true;
  while (!notices_.empty()) {
    // Taken out before the handler runs, since handlers can append to this queue or erase from it.
    Notice n = std::move(notices_.front());
    notices_.pop_front();
    switch (n.kind) {
      case Notice::Kind::Start: onStart(*n.entry); break;
      case Notice::Kind::Complete: onComplete(*n.entry); break;
      case Notice::Kind::End: onEnd(*n.entry); break;
      case Notice::Kind::Event: onEvent(*n.entry, n.event); break;
    }
  }
  delivering_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
  assert(skeleton.GetData() == data_.get() && "the skeleton must be made from this state's data");
  if (skeleton.GetData() != data_.get() || !data_) return;
  skeleton.SetToSetupPose();
  for (const Track& t : tracks_) {
    const TrackEntry* e = t.current.get();
    if (!e) continue;
    const TrackEntry* from = e->mixingFrom_.get();
    if (!from || e->mixDuration <= 0) {
      e->animation_->Apply(skeleton, e->GetAnimationTime());
      continue;
    }
    // Pose both animations over what the lower tracks gave, then blend the two poses.
    skeleton.CapturePose(base_);
    from->animation_->Apply(skeleton, from->GetAnimationTime());
    skeleton.CapturePose(from_);
    // Without this the incoming animation would inherit properties that only the outgoing one
    // keys.
    skeleton.RestorePose(base_);
    e->animation_->Apply(skeleton, e->GetAnimationTime());
    skeleton.CapturePose(to_);
    skeleton.BlendPose(from_, to_, e->mixTime_ / e->mixDuration);
  }
}

void AnimationState::SetMix(const std::string& from, const std::string& to, float seconds) {
  // The pair is ordered, so the way back needs its own setting. A stored 0 forces a hard cut even
  // when defaultMix is positive.
  mixes_[{from, to}] = std::max(seconds, 0.0f);
}

float AnimationState::GetMix(const std::string& from, const std::string& to) const {
  const auto it = mixes_.find({from, to});
  return it != mixes_.end() ? it->second : defaultMix;
}

}  // namespace platform
