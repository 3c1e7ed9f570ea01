#pragma once
// Reading and writing PNG files as RGBA pixels (screenshots, and tests that check them).

#include "platform/render/sprite.h"

#include <string>

namespace platform {

/// Writes `image` to `path` as a PNG; false (with `error` set) when that failed.
bool SavePng(const PixelImage& image, const std::string& path, std::string* error);
/// Reads the PNG at `path`; false (with `error` set) when it cannot be read or decoded.
bool LoadPng(const std::string& path, PixelImage& out, std::string* error);
/// Decodes image bytes (PNG, or SVG at its own size) into RGBA pixels.
bool DecodeImage(const std::string& bytes, PixelImage& out, std::string* error);

}  // namespace platform
