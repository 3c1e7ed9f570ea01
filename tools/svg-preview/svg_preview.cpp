// Renders hand-written SVG sprites through SDL2_image's sized SVG loader, the one the game
// draws with, so what this tool shows is what a player will see.
//
//   svg-preview IN.svg OUT.png [--scale S]            one sprite, transparent background
//   svg-preview --out DIR [--scale S] IN.svg...       one PNG per sprite, named after it
//                                                     (folder_name.png when names repeat)
//   svg-preview --sheet OUT.png [--cell PX | --cell WxH] [--columns N] IN.svg...
//                                                     every sprite fitted into a cell of a
//                                                     checkered contact sheet
//
// Each sprite's intrinsic and rendered sizes are printed; the exit status is non-zero when
// any file fails to load or to save.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads an SVG the way the game does: a sized rasterisation (0 x 0 keeps the intrinsic size).
Surface LoadSvg(const std::string& file, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  Surface surface(width > 0 || height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw));
  SDL_RWclose(rw);
  if (!surface) return nullptr;
  // One pixel layout for blitting and saving, whatever the loader picked.
  return Surface(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Renders `file` at `scale` times its intrinsic size, always through the sized loader as the
// game draws it; reports both sizes on stdout.
Surface Render(const std::string& file, float scale) {
  Surface intrinsic = LoadSvg(file, 0, 0);
  if (!intrinsic || intrinsic->w <= 0 || intrinsic->h <= 0) {
    std::fprintf(stderr, "%s: cannot load (%s)\n", file.c_str(), IMG_GetError());
    return nullptr;
  }
  const int w = std::max(1, static_cast<int>(std::lround(intrinsic->w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(intrinsic->h * scale)));
  Surface sized = LoadSvg(file, w, h);
  if (!sized) {
    std::fprintf(stderr, "%s: cannot render at %dx%d (%s)\n", file.c_str(), w, h, IMG_GetError());
    return nullptr;
  }
  if (sized->w == intrinsic->w && sized->h == intrinsic->h) {
    std::printf("%s: %dx%d\n", file.c_str(), sized->w, sized->h);
  } else {
    std::printf("%s: %dx%d drawn at %dx%d\n", file.c_str(), intrinsic->w, intrinsic->h, sized->w, sized->h);
  }
  return sized;
}

bool Save(SDL_Surface* surface, const std::string& file) {
  if (IMG_SavePNG(surface, file.c_str()) == 0) return true;
  std::fprintf(stderr, "%s: cannot save (%s)\n", file.c_str(), IMG_GetError());
  return false;
}

// A grey checkerboard makes transparent and white areas tell apart on the sheet.
void FillChecker(SDL_Surface* sheet, int square) {
  const Uint32 light = SDL_MapRGBA(sheet->format, 0xE8, 0xE8, 0xE8, 0xFF);
  const Uint32 dark = SDL_MapRGBA(sheet->format, 0xC8, 0xC8, 0xC8, 0xFF);
  for (int y = 0; y < sheet->h; y += square) {
    for (int x = 0; x < sheet->w; x += square) {
      SDL_Rect r{x, y, square, square};
      SDL_FillRect(sheet, &r, ((x / square + y / square) % 2) ? dark : light);
    }
  }
}

// Fits every sprite into a cell of `cellW` x `cellH` pixels, rendered at that size (not scaled
// bitmaps), so thin strokes look as they will in play.
int MakeSheet(const std::string& out, const std::vector<std::string>& inputs, int cellW, int cellH, int columns) {
  const int gap = 8;
  const int count = static_cast<int>(inputs.size());
  const int rows = (count + columns - 1) / columns;
  Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, columns * (cellW + gap) + gap, rows * (cellH + gap) + gap, 32,
                                               SDL_PIXELFORMAT_RGBA32));
  if (!sheet) {
    std::fprintf(stderr, "cannot make a %d x %d sheet (%s)\n", columns, rows, SDL_GetError());
    return 1;
  }
  FillChecker(sheet.get(), 16);
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    Surface intrinsic = LoadSvg(inputs[i], 0, 0);
    if (!intrinsic || intrinsic->w <= 0 || intrinsic->h <= 0) {
      std::fprintf(stderr, "%s: cannot load (%s)\n", inputs[i].c_str(), IMG_GetError());
      ++failures;
      continue;
    }
    const float fit = std::min(static_cast<float>(cellW) / intrinsic->w, static_cast<float>(cellH) / intrinsic->h);
    const int w = std::max(1, static_cast<int>(intrinsic->w * fit));
    const int h = std::max(1, static_cast<int>(intrinsic->h * fit));
    Surface sprite = LoadSvg(inputs[i], w, h);
    if (!sprite) {
      ++failures;
      continue;
    }
    std::printf("%s: %dx%d\n", inputs[i].c_str(), intrinsic->w, intrinsic->h);
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{gap + (i % columns) * (cellW + gap) + (cellW - sprite->w) / 2,
                gap + (i / columns) * (cellH + gap) + (cellH - sprite->h) / 2, sprite->w, sprite->h};
    SDL_BlitSurface(sprite.get(), nullptr, sheet.get(), &at);
  }
  if (!Save(sheet.get(), out)) ++failures;
  return failures == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: svg-preview IN.svg OUT.png [--scale S]\n"
               "       svg-preview --out DIR [--scale S] IN.svg...\n"
               "       svg-preview --sheet OUT.png [--cell PX | --cell WxH] [--columns N] IN.svg...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, sheet;
  float scale = 1;
  int cellW = 200, cellH = 200, columns = 6;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      outDir = argv[++i];
    } else if (arg == "--sheet" && hasValue) {
      sheet = argv[++i];
    } else if (arg == "--scale" && hasValue) {
      scale = std::strtof(argv[++i], nullptr);
    } else if (arg == "--cell" && hasValue) {
      const std::string size = argv[++i];
      cellW = std::atoi(size.c_str());
      const size_t x = size.find('x');
      cellH = x == std::string::npos ? cellW : std::atoi(size.c_str() + x + 1);
    } else if (arg == "--columns" && hasValue) {
      columns = std::atoi(argv[++i]);
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      inputs.push_back(arg);
    }
  }
  if (inputs.empty() || !(scale > 0) || cellW <= 0 || cellH <= 0 || columns <= 0) return Usage();

  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "cannot start SDL (%s)\n", SDL_GetError());
    return 1;
  }
  int status = 0;
  if (!sheet.empty()) {
    status = MakeSheet(sheet, inputs, cellW, cellH, columns);
  } else if (!outDir.empty()) {
    std::filesystem::create_directories(outDir);
    std::set<std::string> written;
    for (const std::string& in : inputs) {
      Surface s = Render(in, scale);
      // Parts of different characters share names (head, hand): the folder tells them apart.
      const std::filesystem::path path(in);
      std::string name = path.stem().string();
      if (!written.insert(name).second) name = path.parent_path().filename().string() + "_" + name;
      if (!s || !Save(s.get(), (std::filesystem::path(outDir) / (name + ".png")).string())) status = 1;
    }
  } else if (inputs.size() == 2) {
    Surface s = Render(inputs[0], scale);
    if (!s || !Save(s.get(), inputs[1])) status = 1;
  } else {
    status = Usage();
  }
  SDL_Quit();
  return status;
}
