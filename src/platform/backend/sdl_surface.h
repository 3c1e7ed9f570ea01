#pragma once
// Owning handles for SDL surfaces and textures, and conversions between surfaces and the
// engine's RGBA pixel images. Backend use only.

#include <SDL.h>

#include <memory>

#include "platform/render/sprite.h"

namespace platform {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

/// A surface holding a copy of `image` (RGBA bytes in memory order).
SurfacePtr SurfaceFromPixels(const PixelImage& image);
/// The pixels of any surface, converted to RGBA bytes in memory order.
PixelImage PixelsFromSurface(SDL_Surface* surface);
/// A linearly filtered, alpha-blended texture with a copy of `surface`; null on failure.
TexturePtr TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace platform
