// The reelhand program: reads the command line and runs the game; every failure ends with a
// one-line reason and a non-zero status.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  game::AppOptions options;
  std::string error;
  if (!game::ParseCommandLine(args, options, &error)) {
    std::fprintf(stderr, "reelhand: %s\n", error.c_str());
    return game::kExitUsage;
  }
  if (options.help) {
    std::fputs(game::Usage().c_str(), stdout);
    return game::kExitOk;
  }
  const int status = game::RunApp(options, &error);
  if (status != game::kExitOk) std::fprintf(stderr, "reelhand: %s\n", error.c_str());
  return status;
}
