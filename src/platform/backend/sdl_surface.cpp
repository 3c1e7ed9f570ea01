/*
 * Copies pixels between the engine's tightly packed RGBA images and SDL surfaces, and uploads
 * surfaces as textures. Failures come back as a null handle or an image left as constructed, so
 * callers have to check the result.
 */
#include "platform/backend/sdl_surface.h"

#include <cstring>

namespace platform {

SurfacePtr SurfaceFromPixels(const PixelImage& image) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  const size_t row = static_cast<size_t>(image.width) * 4;
  // Copied row by row because a surface's pitch may exceed width * 4, while the image has no
  // padding; `image.rgba` must hold width * height * 4 bytes.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(
        static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
        image.rgba.data() + static_cast<size_t>(y) * row, row);
  }
  return surface;
}

PixelImage PixelsFromSurface(SDL_Surface* surface) {
  PixelImage out;
  if (!surface) return out;
  // Converting first fixes the layout at four bytes a pixel, which the row size below relies on.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) return out;
  out.width = converted->w;
  out.height = converted->h;
  const size_t row = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(row * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row,
                static_cast<const std::uint8_t*>(converted->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(converted->pitch),
                row);
  }
  return out;
}

TexturePtr TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

}  // namespace platform
