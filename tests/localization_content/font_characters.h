#pragma once
// Reads which characters a TrueType font can draw, so a text check can catch a letter the
// game would show as an empty box.

#include <set>
#include <string>

namespace localization_content {

/// The Unicode characters that the font `file` maps to a glyph, read from its character map
/// (the full-range table when it has one, else the basic-plane one); empty when the file
/// cannot be read or has no Unicode character map.
std::set<char32_t> FontCharacters(const std::string& file);

}  // namespace localization_content
