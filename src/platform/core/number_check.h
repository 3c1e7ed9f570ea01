#pragma once
// Checks for numbers read from outside text (input scripts, level templates, preferences), so a
// value beyond float range or of absurd size is refused where it enters instead of turning into
// infinity or NaN deep inside the physics or the rope.

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

/// The largest magnitude a position, size, scale, speed or time read from content may have. Rooms
/// are a few units wide and screens a few thousand pixels; a million leaves room for any real
/// value and stays far inside the range where float arithmetic keeps its precision.
inline constexpr double kLargestContentNumber = 1e6;

/// True when `value` is finite and at most `limit` in magnitude.
inline bool IsSaneNumber(double value, double limit = kLargestContentNumber) {
  return std::isfinite(value) && std::fabs(value) <= limit;
}

/// True when `value` is finite and survives the conversion to float as a finite number.
inline bool FitsFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

/// True when the whole number `value` fits the integer type T.
template <class T>
bool FitsInteger(std::int64_t value) {
  return value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
         (static_cast<std::uint64_t>(std::numeric_limits<T>::max()) >= static_cast<std::uint64_t>(INT64_MAX) ||
          value <= static_cast<std::int64_t>(std::numeric_limits<T>::max()));
}

/// True when the unsigned whole number `value` fits the integer type T.
template <class T>
bool FitsInteger(std::uint64_t value) {
  return value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
}

}  // namespace platform
