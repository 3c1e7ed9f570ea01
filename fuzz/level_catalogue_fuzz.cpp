// Fuzzes the level catalogue reader (the shipped TextAsset/Level.txt and its remote copy): a
// catalogue read once writes back, in both of its forms, as text that reads to the same one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/create_level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::CreateLevel catalogue;
  if (!game::ParseCreateLevel(text, catalogue, nullptr)) return 0;
  game::CreateLevel compact, laidOut;
  if (!game::ParseCreateLevel(game::ToJson(catalogue), compact, nullptr) || !(compact == catalogue)) std::abort();
  if (!game::ParseCreateLevel(game::ToCatalogueFileText(catalogue), laidOut, nullptr) || !(laidOut == catalogue)) {
    std::abort();
  }
  return 0;
}
