// Fuzzes the preferences file reader: whatever it keeps from a text must write back as a file
// that reads whole, with no value dropped the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::MemoryPreferenceStore store;
  if (!store.FromJson(text)) return 0;
  const std::string written = store.ToJson();
  platform::MemoryPreferenceStore again;
  std::vector<std::string> dropped;
  if (!again.FromJson(written, &dropped) || !dropped.empty() || again.ToJson() != written) std::abort();
  return 0;
}
