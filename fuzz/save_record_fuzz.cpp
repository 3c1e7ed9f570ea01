// Fuzzes the player record reader: any text either reads as a record or is refused, and a
// record read once writes back as text that reads to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::SaveData record;
  if (!game::ParseSaveData(text, record, nullptr)) return 0;
  game::SaveData again;
  if (!game::ParseSaveData(game::ToJson(record), again, nullptr) || !(again == record)) std::abort();
  return 0;
}
