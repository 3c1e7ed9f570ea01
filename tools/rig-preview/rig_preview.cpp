// Renders a rig's animations at evenly spaced times into one PNG contact sheet, through the
// engine itself: a headless engine, a camera, a SkeletonAnimation stepped frame by frame to
// each time, drawn by the render system on the offscreen render device. What it shows is what
// a level shows, so detached joints, parts in the wrong order and jerks at loop points can be
// spotted before a level uses the rig.
//
//   rig-preview RIG ANIMATION [--frames N] [--out PNG] [--cell H | --cell WxH] [--columns N]
//                             [--from S] [--to S] [--flip] [--no-ground]
//   rig-preview RIG --all ...          one row per animation of the rig
//
// RIG is a resource path ("Skeletons/Kid/Kid"). The cells run from the animation's start to its
// end (or --from and --to seconds), both included; each animation plays once, so the last cell
// of a loop shows its end, which should match the first. Each cell is labelled with its time
// and the events heard since the previous cell; the same lines are printed. The exit status is non-zero, with a
// one-line reason, when the rig or an animation cannot be loaded or the sheet cannot be written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/png_file.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

using namespace platform;

// The frame time the game's headless driver steps with, so events land as they do in play.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr Color kBackground{0.93f, 0.90f, 0.85f, 1};
constexpr Color kGround{0.62f, 0.58f, 0.55f, 1};
constexpr Color kLabel{0.29f, 0.23f, 0.21f, 1};

struct Options {
  std::string rig;
  std::string animation;
  bool all = false;
  int frames = 8;
  std::string out;
  int cellWidth = 0;  // 0: from the figure's shape
  int cellHeight = 360;
  int columns = 0;  // 0: every frame of an animation on one row
  float from = 0;
  float to = -1;  // below 0: the animation's end
  bool flip = false;
  bool ground = true;
};

int Fail(const std::string& reason) {
  std::fprintf(stderr, "rig-preview: %s\n", reason.c_str());
  return 1;
}

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 4096) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--all") {
      options.all = true;
    } else if (arg == "--flip") {
      options.flip = true;
    } else if (arg == "--no-ground") {
      options.ground = false;
    } else if (arg == "--frames" && hasValue) {
      if (!ParseInt(argv[++i], options.frames) || options.frames < 2) return error = "--frames needs 2 or more", false;
    } else if (arg == "--columns" && hasValue) {
      if (!ParseInt(argv[++i], options.columns)) return error = "--columns needs a positive number", false;
    } else if ((arg == "--from" || arg == "--to") && hasValue) {
      char* end = nullptr;
      const float value = std::strtof(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(value >= 0)) return error = arg + " needs seconds", false;
      (arg == "--from" ? options.from : options.to) = value;
    } else if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else if (arg == "--cell" && hasValue) {
      const std::string value = argv[++i];
      const size_t x = value.find('x');
      if (x == std::string::npos) {
        if (!ParseInt(value.c_str(), options.cellHeight)) return error = "--cell needs H or WxH in pixels", false;
      } else if (!ParseInt(value.substr(0, x).c_str(), options.cellWidth) ||
                 !ParseInt(value.substr(x + 1).c_str(), options.cellHeight)) {
        return error = "--cell needs H or WxH in pixels", false;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return error = "unknown or incomplete option " + arg, false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) return error = "usage: rig-preview RIG (ANIMATION | --all) [options]", false;
  options.rig = positional[0];
  if (positional.size() > 1) options.animation = positional[1];
  if (positional.size() > 2) return error = "unexpected argument " + positional[2], false;
  if (options.all == !options.animation.empty()) return error = "name one animation, or --all", false;
  if (options.to >= 0 && options.to <= options.from) return error = "--to must come after --from", false;
  if (options.out.empty()) {
    const std::string name = options.rig.substr(options.rig.rfind('/') + 1);
    options.out = name + "_" + (options.all ? std::string("all") : options.animation) + ".png";
  }
  return true;
}

/// Skeleton-space box around every visible part.
struct Bounds {
  float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
  bool IsEmpty() const { return minX > maxX; }
  void Add(Vector2 p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

/// The times a row shows: `options.frames` of them from --from to --to (the animation's end
/// when not given), both included.
std::vector<float> FrameTimes(const Animation& animation, const Options& options) {
  const float from = std::min(options.from, animation.duration);
  const float to = options.to >= 0 ? std::min(options.to, animation.duration) : animation.duration;
  std::vector<float> times;
  for (int i = 0; i < options.frames; ++i) {
    times.push_back(from + (to - from) * static_cast<float>(i) / (options.frames - 1));
  }
  return times;
}

/// Grows `box` by the figure as `animation` poses it at each of `times`.
void AddPoses(const std::shared_ptr<SkeletonData>& data, const Animation& animation, const std::vector<float>& times,
              Bounds& box) {
  Skeleton skeleton(data);
  for (float t : times) {
    skeleton.SetToSetupPose();
    animation.Apply(skeleton, t);
    skeleton.UpdateWorldTransform();
    for (const Slot* slot : skeleton.GetDrawOrder()) {
      const Attachment* part = slot->GetAttachment();
      if (!part || slot->color.a <= 0) continue;
      for (const Vector2& corner : part->corners) box.Add(slot->GetBone().LocalToWorld(corner));
    }
  }
}

/// Copies `cell` into `sheet` with its top-left corner at (`left`, `top`).
void Blit(const PixelImage& cell, PixelImage& sheet, int left, int top) {
  for (int y = 0; y < cell.height && top + y < sheet.height; ++y) {
    const auto* from = &cell.rgba[static_cast<size_t>(y) * cell.width * 4];
    auto* to = &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left) * 4];
    std::memcpy(to, from, static_cast<size_t>(std::min(cell.width, sheet.width - left)) * 4);
  }
}

std::string FormatSeconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

int Run(const Options& options) {
  // Events the figure raised since the last cell; outlives the engine whose figure fills it.
  std::vector<std::string> heard;
  Engine engine;
  Log::SetConsoleOutput(false);

  std::string error;
  std::shared_ptr<SkeletonData> data = engine.GetResources().Load<SkeletonData>(options.rig, &error);
  if (!data) return Fail(options.rig + ": " + (error.empty() ? "no such rig" : error));

  std::vector<const Animation*> rows;
  if (options.all) {
    for (const Animation& animation : data->animations) rows.push_back(&animation);
    if (rows.empty()) return Fail(options.rig + " has no animations");
  } else {
    const Animation* animation = data->FindAnimation(options.animation);
    if (!animation) return Fail(options.rig + " has no animation '" + options.animation + "'");
    rows.push_back(animation);
  }

  // One framing for the whole sheet, so sizes compare across cells and rows.
  Bounds box;
  for (const Animation* animation : rows) AddPoses(data, *animation, FrameTimes(*animation, options), box);
  if (box.IsEmpty()) return Fail(options.rig + " draws nothing");
  if (options.flip) box = Bounds{-box.maxX, box.minY, -box.minX, box.maxY};
  const float margin = 0.15f * std::max(box.maxX - box.minX, box.maxY - box.minY) + 0.2f;
  const float labelBand = 0.12f * (box.maxY - box.minY + 2 * margin);
  const float viewLeft = box.minX - margin, viewRight = box.maxX + margin;
  const float viewBottom = box.minY - margin, viewTop = box.maxY + margin + labelBand;
  const float aspect = (viewRight - viewLeft) / (viewTop - viewBottom);
  const int cellHeight = options.cellHeight;
  const int cellWidth = options.cellWidth > 0
                            ? options.cellWidth
                            : std::clamp(static_cast<int>(std::lround(cellHeight * aspect)), 64, 4096);

  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateOffscreen(cellWidth, cellHeight, {}, &error);
  if (!device) return Fail("no offscreen render device: " + error);
  engine.GetScreen().width = cellWidth;
  engine.GetScreen().height = cellHeight;
  RenderSystem& render = engine.GetSystem<RenderSystem>();

  // The camera shows the whole framing: wider cells than the figure show more around it.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kBackground;
  const float cellAspect = static_cast<float>(cellWidth) / cellHeight;
  camera->orthographicSize = std::max((viewTop - viewBottom) / 2, (viewRight - viewLeft) / cellAspect / 2);
  const Vector2 centre{(viewLeft + viewRight) / 2, (viewBottom + viewTop) / 2};
  cameraObject->GetTransform()->SetPosition({centre.x, centre.y, -10});

  if (options.ground) {
    GameObject* ground = GameObject::Create("Ground");
    LineRenderer* line = ground->AddComponent<LineRenderer>();
    line->SetPositions({{viewLeft - 50, 0, 0}, {viewRight + 50, 0, 0}});
    line->SetWidth(0.02f * camera->orthographicSize);
    line->SetColor(kGround);
    line->sortingOrder = -10;
    GameObject* mark = GameObject::Create("Origin");
    LineRenderer* tick = mark->AddComponent<LineRenderer>();
    tick->SetPositions({{0, -0.08f * camera->orthographicSize, 0}, {0, 0.08f * camera->orthographicSize, 0}});
    tick->SetWidth(0.02f * camera->orthographicSize);
    tick->SetColor(kGround);
    tick->sortingOrder = -10;
  }

  GameObject* labelObject = GameObject::Create("Label");
  TextMesh* label = labelObject->AddComponent<TextMesh>();
  label->fontSize = 0.07f * camera->orthographicSize * 2;
  label->color = kLabel;
  label->anchor = TextAnchor::UpperLeft;
  labelObject->GetTransform()->SetPosition(
      {centre.x - camera->orthographicSize * cellAspect * 0.96f, centre.y + camera->orthographicSize * 0.96f, 0});
  label->sortingOrder = 10;

  GameObject* figureObject = GameObject::Create(data->name);
  SkeletonAnimation* figure = figureObject->AddComponent<SkeletonAnimation>();
  figure->flipX = options.flip;

  const int columns = options.columns > 0 ? options.columns : options.frames;
  const int rowsPerAnimation = (options.frames + columns - 1) / columns;
  PixelImage sheet;
  sheet.width = cellWidth * std::min(columns, options.frames);
  sheet.height = cellHeight * rowsPerAnimation * static_cast<int>(rows.size());
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);

  figure->GetAnimationState().onEvent.Add(
      [&heard](TrackEntry&, const AnimationEvent& e) { heard.push_back(e.GetData().name); });

  for (size_t row = 0; row < rows.size(); ++row) {
    const Animation& animation = *rows[row];
    std::printf("%s %s (%.2f s)\n", options.rig.c_str(), animation.name.c_str(), animation.duration);
    // Played once, so the last cell holds the end pose instead of wrapping to the start.
    figure->animationName = animation.name;
    figure->loop = false;
    figure->SetSkeletonData(data);
    heard.clear();
    render.SetDevice(nullptr);
    engine.Step(0);  // hears events keyed at the very start
    double clock = 0;
    const std::vector<float> times = FrameTimes(animation, options);
    for (size_t i = 0; i < times.size(); ++i) {
      // Whole game frames up to the cell's time, then the remainder as one short frame.
      while (clock + kFrameSeconds < times[i] - 1e-6) {
        engine.Step(kFrameSeconds);
        clock += kFrameSeconds;
      }
      if (times[i] > clock) engine.Step(static_cast<float>(times[i] - clock));
      clock = times[i];
      std::string text = FormatSeconds(times[i]);
      for (size_t k = 0; k < heard.size(); ++k) text += (k == 0 ? "  " : ", ") + heard[k];
      heard.clear();
      label->text = text;
      std::printf("  %s\n", text.c_str());
      // A frame of no time draws the pose reached without moving it on.
      render.SetDevice(device.get());
      engine.Step(0);
      render.SetDevice(nullptr);

      PixelImage cell;
      if (!device->ReadPixels(cell)) return Fail("the render device cannot read its frame back");
      const int index = static_cast<int>(i);
      const int top = (static_cast<int>(row) * rowsPerAnimation + index / columns) * cellHeight;
      Blit(cell, sheet, (index % columns) * cellWidth, top);
    }
  }

  if (!SavePng(sheet, options.out, &error)) return Fail(options.out + ": " + error);
  std::printf("wrote %s (%dx%d)\n", options.out.c_str(), sheet.width, sheet.height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseArguments(argc, argv, options, error)) return Fail(error);
  return Run(options);
}
