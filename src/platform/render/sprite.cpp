/*
 * Builds sprites from run-time pixels or picture files and finds their size without decoding the
 * picture. LoadResource tries an SVG before a PNG, reads the bytes, takes the size from the root
 * tag or the header, and then lets an optional JSON file replace the default settings. A picture
 * whose size can't be read is refused, since the drawn size and the border uvs are worked out from
 * width and height.
 */
#include "platform/render/sprite.h"

#include <cstdlib>
#include <regex>

#include <nlohmann/json.hpp>

namespace platform {

// A null image gives a 0 by 0 sprite, which SpriteRenderer::Draw skips. The size is read before
// the pointer is moved away.
std::shared_ptr<Sprite> Sprite::FromPixels(std::shared_ptr<const PixelImage> image) {
  auto sprite = std::make_shared<Sprite>();
  sprite->format = Format::Pixels;
  sprite->width = image ? image->width : 0;
  sprite->height = image ? image->height : 0;
  sprite->pixels = std::move(image);
  return sprite;
}

namespace {
// Reads a length attribute such as width="120" or width="120px" from the root <svg> tag.
bool ReadLength(const std::string& tag, const char* name, float& out) {
  // The closing quote must follow the number or px, so "100%" or "10em" does not match and
  // ParseSvgSize turns to the viewBox.
  const std::regex re(std::string("\\b") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return false;
  out = std::strtof(m[1].str().c_str(), nullptr);
  return out > 0;
}

// The width starts at byte 16 and the height at byte 20, highest byte first, so 24 bytes are
// enough. Bytes 00 00 01 00 give 256; a value with its top bit set comes out negative and is
// refused.
bool ReadPngSize(const std::string& bytes, int& width, int& height) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be32 = [&bytes](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  width = static_cast<int>(be32(16));
  height = static_cast<int>(be32(20));
  return width > 0 && height > 0;
}
}  // namespace

bool Sprite::ParseSvgSize(const std::string& svg, int& width, int& height) {
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return false;
  const size_t end = svg.find('>', start);
  const std::string tag = svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
  float w = 0, h = 0;
  if (ReadLength(tag, "width", w) && ReadLength(tag, "height", h)) {
    width = static_cast<int>(w + 0.5f);
    height = static_cast<int>(h + 0.5f);
    return true;
  }
  // The third and fourth numbers are the size: "0 0 64 32" gives 64 by 32. The two before them may
  // be negative.
  const std::regex viewBox("viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)\\s*[\"']");
  std::smatch m;
  if (std::regex_search(tag, m, viewBox)) {
    width = static_cast<int>(std::strtof(m[1].str().c_str(), nullptr) + 0.5f);
    height = static_cast<int>(std::strtof(m[2].str().c_str(), nullptr) + 0.5f);
    return width > 0 && height > 0;
  }
  return false;
}

std::shared_ptr<Sprite> Sprite::LoadResource(ResourceCache& cache, const std::string& path, std::string* error) {
  auto sprite = std::make_shared<Sprite>();
  std::string file = cache.Resolve(path, {".svg"});
  if (!file.empty()) {
    sprite->format = Format::Svg;
  } else {
    file = cache.Resolve(path, {".png"});
    // Null with the error text untouched means that neither file was found; the later failures
    // write to `error`, which must not be null then.
    if (file.empty()) return nullptr;
    sprite->format = Format::Png;
  }
  if (!ResourceCache::ReadFile(file, sprite->bytes)) {
    *error = "cannot read sprite '" + file + "'";
    return nullptr;
  }
  const bool sized = sprite->format == Format::Svg ? ParseSvgSize(sprite->bytes, sprite->width, sprite->height)
                                                   : ReadPngSize(sprite->bytes, sprite->width, sprite->height);
  if (!sized) {
    *error = "sprite '" + file + "' has no readable size (an SVG needs width and height or a viewBox)";
    return nullptr;
  }
  const std::string meta = cache.Resolve(path, {".sprite.json"});
  if (!meta.empty()) {
    std::string text;
    ResourceCache::ReadFile(meta, text);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      *error = "sprite settings '" + meta + "' are not a JSON object";
      return nullptr;
    }
    sprite->pixelsPerUnit = j.value("pixelsPerUnit", sprite->pixelsPerUnit);
    if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2) {
      sprite->pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
    }
    if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4) {
      sprite->border = {j["border"][0].get<float>(), j["border"][1].get<float>(), j["border"][2].get<float>(),
                        j["border"][3].get<float>()};
    }
  }
  return sprite;
}

}  // namespace platform
