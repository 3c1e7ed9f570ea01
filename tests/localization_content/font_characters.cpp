#include "localization_content/font_characters.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/resources.h"

namespace localization_content {

namespace {

// Big-endian reads that give 0 past the end, so a truncated font reads as one that draws
// nothing instead of reading out of bounds.
class FontBytes {
 public:
  explicit FontBytes(const std::string& bytes) : bytes_(bytes) {}
  bool Has(size_t offset, size_t size) const { return offset <= bytes_.size() && size <= bytes_.size() - offset; }
  uint32_t U16(size_t offset) const { return Has(offset, 2) ? (Byte(offset) << 8) | Byte(offset + 1) : 0; }
  uint32_t U32(size_t offset) const { return Has(offset, 4) ? (U16(offset) << 16) | U16(offset + 2) : 0; }
  bool TagAt(size_t offset, const char* tag) const { return Has(offset, 4) && bytes_.compare(offset, 4, tag) == 0; }

 private:
  uint32_t Byte(size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  const std::string& bytes_;
};

// Segments of 16-bit characters; a segment either adds a constant to the character or looks
// the glyph up in an array that follows its own range-offset entry.
void ReadSegmentTable(const FontBytes& font, size_t table, std::set<char32_t>& out) {
  const size_t segments = font.U16(table + 6) / 2;
  const size_t ends = table + 14;
  const size_t starts = ends + 2 * segments + 2;
  const size_t deltas = starts + 2 * segments;
  const size_t rangeOffsets = deltas + 2 * segments;
  for (size_t i = 0; i < segments; ++i) {
    const uint32_t end = font.U16(ends + 2 * i);
    const uint32_t start = font.U16(starts + 2 * i);
    const uint32_t delta = font.U16(deltas + 2 * i);
    const uint32_t rangeOffset = font.U16(rangeOffsets + 2 * i);
    for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
      uint32_t glyph = 0;
      if (rangeOffset == 0) {
        glyph = (c + delta) & 0xFFFF;
      } else {
        glyph = font.U16(rangeOffsets + 2 * i + rangeOffset + 2 * (c - start));
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph != 0) out.insert(c);
    }
  }
}

// Groups of consecutive characters mapped to consecutive glyphs, over the whole Unicode range.
void ReadGroupTable(const FontBytes& font, size_t table, std::set<char32_t>& out) {
  const uint32_t groups = font.U32(table + 12);
  for (uint32_t g = 0; g < groups; ++g) {
    const size_t group = table + 16 + 12 * static_cast<size_t>(g);
    if (!font.Has(group, 12)) break;
    const uint32_t start = font.U32(group);
    const uint32_t end = font.U32(group + 4);
    const uint32_t firstGlyph = font.U32(group + 8);
    if (end > 0x10FFFF || start > end) continue;
    for (uint32_t c = start; c <= end; ++c) {
      if (firstGlyph + (c - start) != 0) out.insert(c);
    }
  }
}

}  // namespace

std::set<char32_t> FontCharacters(const std::string& file) {
  std::string bytes;
  if (!platform::ResourceCache::ReadFile(file, bytes)) return {};
  const FontBytes font(bytes);

  size_t cmap = 0;
  const uint32_t tables = font.U16(4);
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    if (font.TagAt(record, "cmap")) cmap = font.U32(record + 8);
  }
  if (cmap == 0) return {};

  // The full-range table (format 12) lists everything the basic-plane one (format 4) does.
  size_t best = 0;
  uint32_t bestFormat = 0;
  const uint32_t subtables = font.U16(cmap + 2);
  for (uint32_t i = 0; i < subtables; ++i) {
    const size_t record = cmap + 4 + 8 * static_cast<size_t>(i);
    const uint32_t platformId = font.U16(record);
    const uint32_t encodingId = font.U16(record + 2);
    const size_t table = cmap + font.U32(record + 4);
    const uint32_t format = font.U16(table);
    const bool unicode = platformId == 0 || (platformId == 3 && (encodingId == 1 || encodingId == 10));
    if (unicode && (format == 4 || format == 12) && format > bestFormat) {
      best = table;
      bestFormat = format;
    }
  }

  std::set<char32_t> characters;
  if (bestFormat == 12) ReadGroupTable(font, best, characters);
  if (bestFormat == 4) ReadSegmentTable(font, best, characters);
  return characters;
}

}  // namespace localization_content
