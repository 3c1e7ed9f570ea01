// Fuzzes the input script reader: a script either is refused with a line number or yields
// events in time order whose pointer positions are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::InputScript script;
  std::string error;
  if (!game::InputScript::Parse(text, script, &error)) {
    if (error.rfind("line ", 0) != 0 || !script.Events().empty()) std::abort();
    return 0;
  }
  double previous = 0;
  for (const game::ScriptedInput& input : script.Events()) {
    if (!std::isfinite(input.time) || input.time < previous) std::abort();
    if (!std::isfinite(input.event.position.x) || !std::isfinite(input.event.position.y)) std::abort();
    previous = input.time;
  }
  return 0;
}
