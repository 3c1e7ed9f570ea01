/*
 * Takes one run from parsed options to an exit status. RunApp first checks the named files and
 * folders, then creates the platform, the engine on top of it and the services, boots the first
 * scene and hands over to the headless loop, the window loop or the level validator. Both loops
 * queue scripted input, step the engine, apply process settings and save due screenshots, in that
 * order. The services go in before Boot, and the ad overlay is made after it from the network
 * remembered in houseAds.
 */
#include "app/app_runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "ads/house_ad_network.h"
#include "ads/house_ad_overlay.h"
#include "app/analytics_services.h"
#include "app/boot.h"
#include "app/input_script.h"
#include "app/screen_shake_vibration.h"
#include "gameplay/gameplay_scene.h"
#include "gameplay/level_validator.h"
#include "navigation/device_profile.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/png_file.h"
#include "platform/backend/sdl_platform.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/file_kind.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/process_settings.h"
#include "platform/core/resource_root.h"
#include "platform/core/resources.h"
#include "platform/render/render_system.h"
#include "platform/services/ad_network_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"
#include "platform/services/wall_clock.h"

namespace game {

using namespace platform;

namespace {

// Also stands in for the first frame time of a window run, which has no earlier frame to measure
// from.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Gives back false so that a caller can record the reason and leave in one expression; a null
// error drops the reason.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool SaveFrame(RenderDevice& device, const std::string& file, std::string* error) {
  PixelImage pixels;
  if (!device.ReadPixels(pixels)) return Fail(error, "cannot read the frame back for '" + file + "'");
  return SavePng(pixels, file, error);
}

// A window run keeps the player's record in SDL's per-user folder; a headless run keeps it in
// memory unless told otherwise, so scripted runs replay the same way and never touch it.
void InstallPreferences(Engine& engine, const AppOptions& options) {
  std::string file = options.prefsFile;
  if (file.empty() && options.mode == AppOptions::Mode::Window) {
    const std::string folder = SdlPlatform::GetPreferenceFolder();
    if (folder.empty()) {
      Log::Warning("no per-user folder for saved data; preferences last only for this run");
    } else {
      file = folder + "prefs.json";
    }
  }
  if (!file.empty()) engine.SetPreferences(std::make_unique<FilePreferenceStore>(file));
}

// With --frames 3 it steps frames 0, 1 and 2; with a script and no count it goes on until the
// script is finished; with neither it steps once. A quit request ends it sooner in each case.
bool RunHeadless(Engine& engine, RenderDevice& device, const AppOptions& options,
                 std::optional<InputScriptPlayer>& player, std::string* error) {
  for (int frame = 0;; ++frame) {
    if (engine.IsQuitRequested()) break;
    if (options.frames > 0 && frame >= options.frames) break;
    // The frame > 0 test lets one frame through even with no script, so a screenshot taken after
    // the loop has something to show.
    if (options.frames == 0 && frame > 0 && (!player || player->IsFinished())) break;
    // Input is queued up to the time at which the coming frame ends: frame 0 takes what is due by
    // 1/60 s, frame 29 what is due by 0.5 s. Multiplying the frame number avoids the error a
    // running sum would gather.
    if (player) player->QueueDue(engine, (frame + 1) * static_cast<double>(kHeadlessFrame));
    engine.Step(kHeadlessFrame);
    ProcessSettings::ApplyToProcess();
    if (options.screenshotEvery > 0 && (frame + 1) % options.screenshotEvery == 0) {
      char name[32];
      // Numbers count from 1, so with --screenshot-every 30 the first file comes after frame index
      // 29 and is frame_000030.png.
      std::snprintf(name, sizeof name, "frame_%06d.png", frame + 1);
      if (!SaveFrame(device, (std::filesystem::path(options.outDir) / name).string(), error)) return false;
    }
  }
  return true;
}

bool RunWindow(Engine& engine, SdlPlatform& platform, const AppOptions& options,
               std::optional<InputScriptPlayer>& player, std::string* error) {
  const double start = platform.GetSeconds();
  // Set one nominal frame back so that the first step gets about 1/60 s instead of almost nothing.
  double last = start - kHeadlessFrame;
  for (int frame = 0; !engine.IsQuitRequested(); ++frame) {
    if (options.frames > 0 && frame >= options.frames) break;
    platform.PumpEvents(engine);
    const double now = platform.GetSeconds();
    const float seconds = static_cast<float>(now - last);
    last = now;
    // The script follows real time since the start here, so which frame receives an event depends
    // on the frame rate. A finished script does not end a window run.
    if (player) player->QueueDue(engine, now - start);
    engine.Step(seconds);
    ProcessSettings::ApplyToProcess();
    if (options.screenshotEvery > 0 && (frame + 1) % options.screenshotEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06d.png", frame + 1);
      if (!SaveFrame(platform.GetDevice(), (std::filesystem::path(options.outDir) / name).string(), error))
        return false;
    }
    // Presenting waits for the display; a lower target frame rate waits here as well.
    if (const int fps = Time::GetTargetFrameRate(); fps > 0) {
      // Counted from the start of this frame, so the work already done is taken off: at 30 fps, a
      // frame that used 0.010 s leaves about 0.023 s to wait.
      SdlPlatform::Sleep(now + 1.0 / fps - platform.GetSeconds());
    }
  }
  return true;
}

}  // namespace

// The house ad network stands in for the mediation SDK and the ad network; its overlay draws
// above every scene, built once the game's components are registered.
static std::weak_ptr<game::HouseAdNetwork> houseAds;

static void InstallHouseAds(const std::string& mode, bool eea, bool headless) {
  if (headless) {
    WallClock::service.Install(std::make_shared<SteppedWallClock>());
  } else {
    WallClock::service.Install(std::make_shared<SystemWallClock>());
  }
  game::HouseAdSettings settings;
  if (auto file = Resources::Load<TextAsset>("TextAsset/AdNetwork"); !file || !settings.Parse(file->GetText())) {
    Log::Error("the ad network settings 'TextAsset/AdNetwork' are missing or unreadable; using the defaults");
  }
  // Applied after the file, so --ads overrides what the file says.
  if (!mode.empty()) settings.ApplyMode(mode);
  auto network = std::make_shared<game::HouseAdNetwork>(std::move(settings));
  MediationSdk::service.Install(network);
  AdNetworkSdk::service.Install(network);
  ConsentSdk::service.Install(std::make_shared<game::HouseConsent>(eea));
  // Only a weak reference is kept here: the installed services own the network, and RunApp locks
  // it when it makes the overlay.
  houseAds = network;
}

// Needs the engine in place first, because the ad settings are loaded through its resources.
void InstallLocalServices(const AppOptions& options) {
  Network::service.Install(std::make_shared<LocalReachability>(options.offline));
  Vibration::service.Install(std::make_shared<ScreenShakeVibration>());
  InstallAnalyticsServices(options);
  // A headless run is a test or a demo: addresses are logged, no browser opens.
  if (options.mode == AppOptions::Mode::Window) {
    Browser::service.Install(std::make_shared<SystemUrlOpener>());
  } else {
    Browser::service.Install(std::make_shared<HeadlessUrlOpener>());
  }
  InstallHouseAds(options.ads, options.consentGeography == "eea", options.mode != AppOptions::Mode::Window);
}

ProcessLogScope::ProcessLogScope(const AppOptions& options)
    : enabled_(Log::IsEnabled()), consoleLevel_(Log::GetConsoleLevel()) {
  Log::SetConsoleLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
}

ProcessLogScope::~ProcessLogScope() {
  Log::SetEnabled(enabled_);
  Log::SetConsoleLevel(consoleLevel_);
}

int RunApp(const AppOptions& options, std::string* error) {
  // Declared first and so destroyed last: the log level is put back after the engine and the
  // platform are gone.
  const ProcessLogScope logScope(options);
  std::optional<InputScriptPlayer> player;
  if (!options.inputFile.empty()) {
    InputScript script;
    if (!InputScript::Load(options.inputFile, script, error)) return kExitUsage;
    player.emplace(std::move(script));
  }
  // A pipe or a folder given as the preference file would block the first read or lose every save.
  if (const std::string kind = NotAPlainFile(options.prefsFile); !options.prefsFile.empty() && !kind.empty()) {
    // The comma operator drops the false from Fail and returns the status; the same form is used
    // further down.
    return Fail(error, "the preferences file '" + options.prefsFile + "' is " + kind + ", not a file"), kExitUsage;
  }
  ProfileDevice::Values deviceProfile;  // a plain phone unless --device names a profile
  if (!options.deviceFile.empty() && !ProfileDevice::Load(options.deviceFile, deviceProfile, error)) return kExitUsage;
  if (!options.outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) return Fail(error, "cannot make the folder '" + options.outDir + "': " + ec.message()), kExitFailed;
  }

  const std::string assetsDir = options.assetsDir.empty() ? DefaultResourceRoot() : options.assetsDir;
  if (!std::filesystem::is_directory(assetsDir)) {
    if (!options.assetsDir.empty()) return Fail(error, "--assets: '" + assetsDir + "' is not a folder"), kExitUsage;
    return Fail(error, "no resource root next to the program (share/reelhand/assets); give one with --assets DIR"),
           kExitFailed;
  }

  const bool headless = options.mode != AppOptions::Mode::Window;
  SdlPlatformOptions platformOptions;
  platformOptions.fontDirectory = (std::filesystem::path(assetsDir) / "Fonts").string();
  platformOptions.headless = headless;
  platformOptions.width = options.width;
  platformOptions.height = options.height;
  // Frames have to stay readable only when a window run will save screenshots.
  platformOptions.keepFrames = !headless && (!options.screenshot.empty() || options.screenshotEvery > 0);
  std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create(platformOptions, error);
  if (!platform) return kExitFailed;
  SdlRenderDevice& device = platform->GetDevice();

  // The engine goes before the platform: its systems hold the device and the audio output.
  Engine::Settings settings;
  settings.assetsDir = assetsDir;
  // Taken from the device, not the options: --size is in points for a window, which can differ
  // from the pixels drawn.
  settings.screenWidth = device.GetWidth();
  settings.screenHeight = device.GetHeight();
  settings.dpi = platform->GetDpi();
  auto engine = std::make_unique<Engine>(settings);
  InstallPreferences(*engine, options);
  InstallLocalServices(options);
  Device::service.Install(std::make_shared<ProfileDevice>(deviceProfile));
  if (!headless) {
    std::string audioError;
    if (auto audio = platform->OpenAudio(&audioError)) {
      engine->GetSystem<AudioSystem>().SetBackend(std::move(audio));
    } else {
      Log::Warning("playing without sound: {}", audioError);
    }
  }
  // The device is passed as a plain pointer into the platform, which is declared before the engine
  // so that early returns also destroy it after the engine.
  engine->GetSystem<RenderSystem>().SetDevice(&device);

  if (options.mode == AppOptions::Mode::ValidateLevels) {
    // The bot plays levels, not the logo: start where the catalogue is read for a level.
    if (!Boot(*engine, {options.scene.empty() ? std::string(kGamePlayScene) : options.scene, 0}, error)) {
      return kExitUsage;
    }
    ProcessSettings::ApplyToProcess();
    LevelValidator validator(*engine);
    // Levels count from 1 on the command line and from 0 in the validator: --level 5 becomes 4,
    // and no --level gives nullopt, the whole catalogue.
    const std::optional<int> only = options.level > 0 ? std::optional<int>(options.level - 1) : std::nullopt;
    const int failures = validator.Run(std::cout, only, options.report);
    engine->Quit();
    engine.reset();
    if (failures > 0) return Fail(error, std::to_string(failures) + " level(s) failed validation"), kExitFailed;
    return kExitOk;
  }
  if (!Boot(*engine, {options.scene, options.level}, error)) return kExitUsage;
  if (auto network = houseAds.lock()) game::HouseAdOverlay::Create(network);
  ProcessSettings::ApplyToProcess();  // what the persistent objects asked for as they woke
  const bool ran = headless ? RunHeadless(*engine, device, options, player, error)
                            : RunWindow(*engine, *platform, options, player, error);
  if (!ran) return kExitFailed;
  if (!options.screenshot.empty() && !SaveFrame(device, options.screenshot, error)) return kExitFailed;
  engine->Quit();  // components hear the app end however the run ended
  engine.reset();
  return kExitOk;
}

}  // namespace game
