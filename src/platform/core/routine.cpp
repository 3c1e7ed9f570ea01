/*
 * Runs coroutines in steps driven from outside. Each co_await records a wait in the promise
 * through await_transform; StepFrame() and StepFixed() then offer the unfinished entries to
 * Advance(), which resumes the innermost routine once IsReady() finds its wait met on the clock. A
 * nested routine is held by its parent's promise, so one entry can stand for a whole chain.
 * Resumed code may start or stop routines itself, so a running entry is only marked as stopped,
 * and a step removes finished entries after its loop.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {
const TimeState& Clock() { return Engine::Current().GetTimeState(); }
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  const TimeState& t = Clock();
  // The deadline is absolute: at time 10, a wait of 2 seconds ends at 12. The frame number is kept
  // so that even a wait of 0 lasts until a later frame.
  wait = {detail::Wait::Kind::ScaledTime, t.time + w.seconds, t.frameCount, 0, {}};
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  const TimeState& t = Clock();
  wait = {detail::Wait::Kind::RealTime, t.realtime + w.seconds, t.frameCount, 0, {}};
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  wait = {detail::Wait::Kind::NextFrame, 0, Clock().frameCount, 0, {}};
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  wait = {detail::Wait::Kind::FixedStep, 0, Clock().frameCount, Clock().fixedStepCount, {}};
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait = {detail::Wait::Kind::Until, 0, Clock().frameCount, 0, std::move(w.condition)};
  return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  // The parent's promise takes over the nested routine, whose frame is destroyed when `child` is
  // reset or the parent's own frame goes.
  child = std::make_unique<Routine>(std::move(nested));
  wait = {detail::Wait::Kind::Child, 0, Clock().frameCount, 0, {}};
  return {this};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Both objects would otherwise destroy the same frame.
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->handle = routine.Release();
  // Refers to the heap object, not the vector slot, so it stays valid if the routine starts others
  // and the vector grows.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // In Phase::Start only a Ready wait passes, so any timed, frame or condition wait is left for a
  // later step.
  Advance(e, Phase::Start);
  return {e.id};
}

void RoutineScheduler::Stop(Coroutine routine) {
  for (auto& e : entries_) {
    if (e->id == routine.id && !e->finished) {
      e->stopped = true;
      // Destroying a coroutine frame while it executes is undefined, so a routine that stops
      // itself is finished by Advance() after the resume returns.
      if (!e->running) Finish(*e);
      return;
    }
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner == owner && !e->finished) {
      e->stopped = true;
      if (!e->running) Finish(*e);
    }
  }
}

void RoutineScheduler::StepFrame() {
  ++depth_;
  // The count is taken first, so routines started during this step are not advanced again by it.
  // Indexing survives the reallocation such a start can cause.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.finished && !e.running) Advance(e, Phase::Frame);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::StepFixed() {
  ++depth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.finished && !e.running) Advance(e, Phase::Fixed);
  }
  --depth_;
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

std::size_t RoutineScheduler::CountFor(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [owner](const auto& e) { return !e->finished && e->owner == owner; }));
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    if (!e->finished) {
      e->stopped = true;
      if (!e->running) Finish(*e);
    }
  }
  // During a step the loop still indexes the entries, so their removal is left to Compact().
  if (depth_ == 0) entries_.clear();
}

bool RoutineScheduler::IsReady(const detail::Wait& wait, Phase phase) const {
  using Kind = detail::Wait::Kind;
  switch (wait.kind) {
    case Kind::Ready: return true;
    case Kind::NextFrame: return phase == Phase::Frame && time_.frameCount > wait.frame;
    // A wait of 0 seconds set in frame 7 has already met its deadline, but the frame test holds it
    // until frame 8.
    case Kind::ScaledTime: return phase == Phase::Frame && time_.frameCount > wait.frame && time_.time >= wait.until;
    case Kind::RealTime: return phase == Phase::Frame && time_.frameCount > wait.frame && time_.realtime >= wait.until;
    case Kind::FixedStep: return phase == Phase::Fixed && time_.fixedStepCount > wait.fixedStep;
    case Kind::Until:
      // An empty condition is never called, which would throw; such a wait simply stays unmet.
      return phase == Phase::Frame && time_.frameCount > wait.frame && wait.condition && wait.condition();
    case Kind::Child: return false;  // handled by Advance
  }
  return false;
}

void RoutineScheduler::Advance(Entry& entry, Phase phase) {
  while (!entry.finished) {
    // The innermost routine of the chain is the one waiting.
    Routine::Handle h = entry.handle;
    Routine::Handle parent = nullptr;
    while (h.promise().wait.kind == detail::Wait::Kind::Child && h.promise().child && h.promise().child->handle_) {
      parent = h;
      h = h.promise().child->handle_;
    }
    if (h.promise().wait.kind == detail::Wait::Kind::Child) {
      // The awaited routine was empty; carry on at once.
      h.promise().child.reset();
      h.promise().wait = {};
    }
    if (!IsReady(h.promise().wait, phase)) return;
    // Cleared before resuming, so whatever stands here afterwards was set by this run of the
    // routine.
    h.promise().wait = {};
    entry.running = true;
    h.resume();
    entry.running = false;
    if (entry.stopped) {
      Finish(entry);
      return;
    }
    if (h.done()) {
      if (!parent) {
        Finish(entry);
        return;
      }
      parent.promise().child.reset();  // destroys the finished nested frame
      parent.promise().wait = {};      // the parent goes on in the same step
      // Looks at the chain again from the top: the parent, its wait now cleared, is the innermost
      // routine.
      continue;
    }
    // A new nested routine starts at once; any other wait ends this step.
    if (h.promise().wait.kind != detail::Wait::Kind::Child) return;
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  Routine::Handle h = entry.handle;
  // Marked and detached before the destroy, because destructors of the routine's locals may call
  // back into the scheduler; a second Finish() then returns at once.
  entry.handle = nullptr;
  if (h) h.destroy();
}

void RoutineScheduler::Compact() {
  // An outer step may still be looping over the list, so only the outermost one shrinks it.
  if (depth_ != 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
                 entries_.end());
}

}  // namespace platform
