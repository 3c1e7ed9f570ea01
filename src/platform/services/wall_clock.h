#pragma once
// The device's wall clock, which ad intervals and ad expiry count in. The app installs the
// system clock; tests install a fake they can move by hours in one line.

#include <chrono>
#include <memory>

#include "platform/core/statics.h"
#include "platform/core/time.h"

namespace platform {

class WallClockService {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClockService() = default;
  /// The current local date-time.
  virtual TimePoint Now() = 0;
};

/// The machine's clock; also what answers while nothing is installed, since a clock that
/// stood still would stop every interval.
class SystemWallClock : public WallClockService {
 public:
  TimePoint Now() override { return std::chrono::system_clock::now(); }
};

/// A headless run's clock: the moment the run started plus the engine's stepped real time, so
/// a scripted run sees ad intervals pass exactly as it would at that pace, and replays alike.
class SteppedWallClock : public WallClockService {
 public:
  SteppedWallClock() : start_(std::chrono::system_clock::now()) {}
  TimePoint Now() override {
    const double seconds = Time::GetRealtimeSinceStartup();
    return start_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }

 private:
  TimePoint start_;
};

/// The wall clock of this run.
class WallClock {
 public:
  static inline ServiceSlot<WallClockService> service{std::make_shared<SystemWallClock>()};
  /// The current local date-time of the installed clock.
  static WallClockService::TimePoint Now() { return service.Get().Now(); }
  /// Seconds from `since` to now, negative when `since` is later.
  static double SecondsSince(WallClockService::TimePoint since) {
    if (since == WallClockService::TimePoint::min()) return 1e300;
    return std::chrono::duration<double>(Now() - since).count();
  }
};

}  // namespace platform
