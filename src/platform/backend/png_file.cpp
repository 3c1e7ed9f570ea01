/*
 * Carries pixels between PixelImage and image files or encoded bytes by way of SDL surfaces. Both
 * readers pass whatever SDL_image returns to FromSurface, which turns a null surface into an error
 * message and otherwise copies the pixels out.
 */
#include "platform/backend/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/sdl_surface.h"

namespace platform {

bool SavePng(const PixelImage& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0) {
    if (error) *error = "cannot write '" + path + "': the image is empty";
    return false;
  }
  SurfacePtr surface = SurfaceFromPixels(image);
  if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    if (error) *error = "cannot write '" + path + "': " + SDL_GetError();
    return false;
  }
  return true;
}

namespace {
bool FromSurface(SDL_Surface* loaded, PixelImage& out, std::string* error, const std::string& what) {
  if (!loaded) {
    if (error) *error = "cannot decode " + what + ": " + IMG_GetError();
    return false;
  }
  // Takes ownership, so the loaded surface is released when the function returns; `out` holds its
  // own pixels.
  SurfacePtr owned(loaded);
  out = PixelsFromSurface(owned.get());
  return out.width > 0;
}
}  // namespace

bool LoadPng(const std::string& path, PixelImage& out, std::string* error) {
  return FromSurface(IMG_Load(path.c_str()), out, error, "'" + path + "'");
}

bool DecodeImage(const std::string& bytes, PixelImage& out, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the stream, even when decoding fails. The stream only borrows
  // `bytes`, which is enough because decoding finishes within this call.
  return FromSurface(IMG_Load_RW(rw, 1), out, error, "image bytes");
}

}  // namespace platform
