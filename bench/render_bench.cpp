// Drawing cost of a busy headless frame at phone resolution, and how long the program takes
// from start to exit for one headless frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/stroke.h"
#include "platform/render/text_mesh.h"

// Times rendering at three depths. BM_HeadlessFrame steps a whole engine whose scene draws through
// an offscreen SDL device, BM_DeviceByContent hands a prepared DrawList straight to such a device,
// and BM_StartupHeadlessOneFrame launches the real program as a child process. Scenes and lists
// are built before the timed loops, so only stepping, drawing or launching is measured. If the
// device or the program is not available, the run is skipped with an error and reports no figure.
// The environment declared here is handed on to the child.
extern char** environ;

using namespace platform;

namespace {

// The viewBox stays at 100 x 100 whatever the size, so the same picture scales with `size`: at 48
// pixels the 88-unit square comes out about 42 pixels wide. The caller shares one returned sprite
// among many renderers or quads.
std::shared_ptr<Sprite> Icon(int size, const char* fill) {
  auto s = std::make_shared<Sprite>();
  s->bytes = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + std::to_string(size) + "\" height=\"" +
             std::to_string(size) +
             "\" viewBox=\"0 0 100 100\"><rect x=\"6\" y=\"6\" width=\"88\" height=\"88\" rx=\"18\" " + "fill=\"" +
             fill + "\" stroke=\"#4A3B36\" stroke-width=\"6\"/><circle cx=\"50\" cy=\"50\" r=\"22\" " +
             "fill=\"#FFFFFF\"/></svg>";
  s->width = s->height = size;
  return s;
}

// 400 sprites of 48 to 104 pixels (upright, or each turned when `turned`), 100 texts and a
// 200-point line on a 1080 x 1920 offscreen surface, one engine step per iteration.
void BM_HeadlessFrame(benchmark::State& state) {
  const bool turned = state.range(0) != 0;
  Log::SetConsoleOutput(false);
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(1080, 1920, {}, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the device, so it is destroyed first: the render system is given only a raw
  // pointer, and the device stays owned by this function.
  Engine engine;
  engine.GetSystem<RenderSystem>().SetDevice(device.get());
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  // The size is half the view's height: 19.2 units over 1920 pixels. The 1080-pixel width then
  // spans x from -5.4 to 5.4, which holds the positions used below.
  camera->orthographicSize = 9.6f;  // 100 pixels per unit

  const char* fills[] = {"#E9C46A", "#E76F51", "#2A9D8F", "#F4A261", "#8AB17D", "#6D597A", "#F6BD60", "#84A59D"};
  std::shared_ptr<Sprite> icons[8];
  for (int i = 0; i < 8; ++i) icons[i] = Icon(48 + 8 * i, fills[i]);
  for (int i = 0; i < 400; ++i) {
    GameObject* go = GameObject::Create("Sprite");
    // A grid of 20 by 20: x runs from -5 to 4.5 and y from -9 to 8.1.
    go->GetTransform()->SetPosition(
        {-5 + static_cast<float>(i % 20) * 0.5f, -9 + static_cast<float>(i / 20) * 0.9f, 0});
    // 7 and 90 share no factor, so the angles pass through each whole degree from 0 to 89 before
    // repeating; sprite 13 gets 91 % 90 = 1 degree.
    if (turned) go->GetTransform()->SetLocalAngle(static_cast<float>(i * 7 % 90));
    go->AddComponent<SpriteRenderer>()->sprite = icons[i % 8];
  }
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Text");
    // Five columns two units apart and twenty rows at the same heights as the sprite rows, so the
    // texts lie over the sprites; the sorting orders put the rope above the texts.
    go->GetTransform()->SetPosition({-4 + static_cast<float>(i % 5) * 2, -9 + static_cast<float>(i / 5) * 0.9f, 0});
    auto* text = go->AddComponent<TextMesh>();
    text->text = "Level " + std::to_string(i + 1);
    text->fontSize = 0.32f;
    text->color = {0.29f, 0.23f, 0.21f, 1};
    text->sortingOrder = 1;
  }
  auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
  line->SetPositionCount(200);
  for (int i = 0; i < 200; ++i) {
    // Dividing by 199, not 200, makes the last point reach t = 1, so the line spans x from -5 to 5
    // with almost two full waves.
    const float t = static_cast<float>(i) / 199;
    line->SetPosition(i, {-5 + 10 * t, std::sin(t * 12) * 3, 0});
  }
  line->SetWidth(0.12f);
  line->roundCaps = true;
  line->sortingOrder = 2;

  engine.StepFrames(3);  // textures and text runs made once, as in play
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["triangles"] = static_cast<double>(device->GetStats().frameTriangles);
  state.counters["texts"] = static_cast<double>(device->GetStats().frameTexts);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

// Looks beside the running benchmark, then one directory up: for /out/bench/render_bench it tries
// /out/bench/reelhand and then /out/reelhand. The error_code overloads keep a failed lookup from
// throwing, and an empty string tells the caller that nothing was found.
std::string ProgramPath() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (const fs::path& candidate : {self / "reelhand", self.parent_path() / "reelhand"}) {
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

// Process start to exit of `reelhand --headless --frames 1`; the median of the repetitions is
// the figure to read.
void BM_StartupHeadlessOneFrame(benchmark::State& state) {
  const std::string program = ProgramPath();
  if (program.empty()) {
    state.SkipWithError("the reelhand program is not built next to the benchmark");
    return;
  }
  // posix_spawn wants an array of non-const char pointers ending in null, so the arguments live in
  // mutable strings that must outlast the loop.
  std::string a0 = program, a1 = "--headless", a2 = "--frames", a3 = "1";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    // A failure comes back as the return value, not through errno.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start reelhand");
      return;
    }
    int status = 0;
    // Blocks until the child ends, so an iteration covers its whole life, and reaps it so that no
    // zombies pile up.
    waitpid(pid, &status, 0);
    // The exit code means something only after a normal exit, so WIFEXITED is tested first; a
    // child killed by a signal also counts as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("reelhand --headless --frames 1 failed");
      return;
    }
  }
}
// Wall time is needed because this process sleeps in waitpid while the child works, which its own
// CPU time would not show. Three iterations in each of seven repetitions make 21 launches.
BENCHMARK(BM_StartupHeadlessOneFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The device alone on a 1080 x 1920 surface, one kind of content per run, each frame cleared:
// 0 nothing else, 1 400 upright 48-pixel sprites, 2 100 text runs, 3 a 200-point line, 4 the
// 400 sprites of 1 each turned.
void BM_DeviceByContent(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  std::string error;
  auto device = SdlRenderDevice::CreateOffscreen(1080, 1920, {}, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto icon = Icon(48, "#E9C46A");
  DrawList list;
  // The list is filled once, outside the timing. Content 0 leaves it empty, which gives the cost
  // of the bare frame and clear to subtract from the other runs.
  switch (state.range(0)) {
    case 1:
    case 4:
      for (int i = 0; i < 400; ++i) {
        // Positions are in pixels here, with no camera between: x runs from 50 to 1000 and y from
        // 50 to 1760.
        const float x = 50 + static_cast<float>(i % 20) * 50, y = 50 + static_cast<float>(i / 20) * 90;
        Vector2 c[4] = {{x, y}, {x + 48, y}, {x + 48, y + 48}, {x, y + 48}};
        if (state.range(0) == 4) {
          // The added 1 gives angles from 1 to 90 degrees, so not even sprite 0 stays unturned.
          const float a = static_cast<float>(i * 7 % 90 + 1) * 3.14159265f / 180;
          const Vector2 mid(x + 24, y + 24);
          for (Vector2& p : c) {
            const Vector2 d = p - mid;
            // Turns the corner about the quad's centre. Both new coordinates come from the saved
            // offset `d`, so overwriting `p` cannot disturb the second one.
            p = mid + Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
          }
        }
        list.AddQuad(icon, c, Color::White());
      }
      break;
    case 2: {
      TextStyle style;
      style.size = 32;
      for (int i = 0; i < 100; ++i) {
        list.AddText("Level " + std::to_string(i),
                     {static_cast<float>(i % 5) * 200, static_cast<float>(i / 5) * 90, 200, 40}, style);
      }
      break;
    }
    case 3: {
      std::vector<Vector2> points;
      // The wave runs from x = 40 to 1035 and stays between y = 600 and 1200, inside the surface.
      for (int i = 0; i < 200; ++i)
        points.emplace_back(40 + static_cast<float>(i) * 5, 900 + std::sin(static_cast<float>(i) * 0.06f) * 300);
      StrokeStyle stroke;
      stroke.startWidth = stroke.endWidth = 12;
      stroke.roundCaps = true;
      AddStroke(list, points, stroke);
      break;
    }
    default: break;
  }
  for (auto _ : state) {
    device->BeginFrame();
    device->Clear({0, 0, 1080, 1920}, Color::White());
    device->Draw(list);
    device->EndFrame();
  }
}
BENCHMARK(BM_DeviceByContent)->DenseRange(0, 4)->ArgName("content")->Unit(benchmark::kMillisecond);

}  // namespace
