/*
 * Wraps one SDL session: Create brings up video, a window or an offscreen target, and the render
 * device drawing on it, and the shared Impl holds them until destruction. A running loop calls
 * PumpEvents to translate SDL's queue into engine input, GetSeconds for the time and Sleep to
 * wait. Mouse positions pass through Impl::ToScreen, which needs both window and device, so
 * pointer events are dropped when headless. Impl's destructor ends with SDL_Quit, which shuts down
 * all of SDL, so anything from OpenAudio has to be gone by then.
 */
#include "platform/backend/sdl_platform.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/backend/sdl_audio_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace platform {

namespace {

// Each range is mapped by offset, so the KeyCode enumerators for letters, digits and function keys
// must stay consecutive and in SDL's order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2.
// Unmapped keys give None, which PumpEvents drops.
KeyCode TranslateKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  // SDL numbers keypad 0 after keypad 9, so it falls outside this range and has its own case in
  // the switch.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (key - SDLK_KP_1));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return KeyCode::Period;
    case SDLK_KP_0: return KeyCode::Alpha0;
    default: return KeyCode::None;
  }
}

}  // namespace

struct SdlPlatform::Impl {
  bool headless = false;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderDevice> device;
  Uint64 start = 0;
  // Stays at this value when headless or when SDL cannot report the display's density.
  float dpi = 160;
  // Set between a minimise and the event that ends it, so pause and resume are queued in pairs.
  bool minimised = false;

  ~Impl() {
    // The device holds a renderer made for the window, so it must go first. Left to member
    // destruction it would outlive the window, since members are destroyed after this body.
    device.reset();
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  // Window points to screen pixels with the origin bottom-left.
  Vector2 ToScreen(int x, int y) const {
    // The starting 1s and the max below keep the division defined if SDL reports a zero size. On a
    // window 540 points wide with 1080 pixels, sx is 2, so x = 100 becomes 200; y = 0, the top
    // edge, becomes the full pixel height.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(device->GetWidth()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(device->GetHeight()) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(device->GetHeight()) - static_cast<float>(y) * sy};
  }
};

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
SdlPlatform::~SdlPlatform() = default;

// Any early return destroys the partly filled Impl, which undoes just the steps that succeeded.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->headless = options.headless;
  // SDL reads this hint when a texture is created, so it is set before any device exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SdlRenderDevice::Options deviceOptions;
  deviceOptions.keepFrames = options.keepFrames;
  if (!options.fontDirectory.empty()) deviceOptions.fontDirectory = options.fontDirectory;
  if (options.headless) {
    // Events and timers still work; no display is touched.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A failure here does not stop a headless run, as its surface is plain memory; the flag only
    // tells the destructor whether to quit video.
    impl->videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    impl->device = SdlRenderDevice::CreateOffscreen(options.width, options.height, deviceOptions, error);
    if (!impl->device) return nullptr;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("no display to open a window on (") + SDL_GetError() + "); try --headless";
      return nullptr;
    }
    impl->videoStarted = true;
    // Without a display SDL falls back to a driver that shows nothing; a window there is
    // only wanted when someone asked for that driver by name (tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With "dummy" chosen by SDL and the variable unset, this fails; with SDL_VIDEODRIVER=dummy
    // the names match and the window is made.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      if (error) *error = "no display to open a window on (SDL found only its '" + driver + "' driver); try --headless";
      return nullptr;
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
      if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
      return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 180, 320);
    impl->device = SdlRenderDevice::CreateForWindow(impl->window, deviceOptions, error);
    if (!impl->device) return nullptr;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
      impl->dpi = ddpi;
    }
  }
  // Read last, so GetSeconds does not count the time spent on setup.
  impl->start = SDL_GetPerformanceCounter();
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(impl)));
}

bool SdlPlatform::IsHeadless() const { return impl_->headless; }
SdlRenderDevice& SdlPlatform::GetDevice() { return *impl_->device; }
float SdlPlatform::GetDpi() const { return impl_->dpi; }

std::unique_ptr<AudioBackend> SdlPlatform::OpenAudio(std::string* error) { return SdlAudioBackend::Open(error); }

void SdlPlatform::PumpEvents(Engine& engine) {
  Impl& d = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: engine.QueueInput(InputEvent::Quit()); break;
      case SDL_APP_WILLENTERBACKGROUND: engine.QueueInput(InputEvent::Pause(true)); break;
      case SDL_APP_DIDENTERFOREGROUND: engine.QueueInput(InputEvent::Pause(false)); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.QueueInput(InputEvent::Focus(true)); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: engine.QueueInput(InputEvent::Focus(false)); break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!d.minimised) engine.QueueInput(InputEvent::Pause(true));
            d.minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            // SDL also sends SHOWN for a window that was never minimised; without the check that
            // would queue a resume with no pause before it.
            if (d.minimised) engine.QueueInput(InputEvent::Pause(false));
            d.minimised = false;
            break;
          // The event's own size is in window points, so the pixel size is asked of the device.
          case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetSize(d.device->GetWidth(), d.device->GetHeight()); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (d.window && e.button.button == SDL_BUTTON_LEFT) {
          engine.QueueInput(InputEvent::PointerDown(d.ToScreen(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (d.window && e.button.button == SDL_BUTTON_LEFT) {
          engine.QueueInput(InputEvent::PointerUp(d.ToScreen(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves are queued whether or not the button is down.
        if (d.window) engine.QueueInput(InputEvent::PointerMove(d.ToScreen(e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEWHEEL:
        if (d.window) {
          // Precise amounts keep trackpad scrolling smooth; a "flipped" wheel is turned back so
          // y always points away from the player.
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          engine.QueueInput(InputEvent::Wheel(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip));
        }
        break;
      case SDL_KEYDOWN:
        // Holding a key gives a single KeyDown; the repeats still reach text entry through
        // SDL_TEXTINPUT.
        if (!e.key.repeat) {
          if (KeyCode k = TranslateKey(e.key.keysym.sym); k != KeyCode::None) engine.QueueInput(InputEvent::KeyDown(k));
        }
        break;
      case SDL_KEYUP:
        if (KeyCode k = TranslateKey(e.key.keysym.sym); k != KeyCode::None) engine.QueueInput(InputEvent::KeyUp(k));
        break;
      case SDL_TEXTINPUT: engine.QueueInput(InputEvent::TextInput(e.text.text)); break;
      default: break;
    }
  }
}

double SdlPlatform::GetSeconds() const {
  // The subtraction is done on integers, before the conversion, so a large counter value loses no
  // precision.
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Sleep(double seconds) {
  // Rounds to whole milliseconds: 0.0167 s waits 17 ms, and 0.0004 s becomes a delay of 0. Zero
  // and negative times return at once.
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000.0)));
}

std::string SdlPlatform::GetPreferenceFolder() {
  // SDL creates the folder if needed and hands over a string that must be released with SDL_free,
  // hence the copy first.
  char* path = SDL_GetPrefPath("Reelhand", "Reelhand");
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace platform
