// reelhand-levels: authoring commands for the shipped level catalogue.
#include <iostream>
#include <string>
#include <vector>

#include "reelhand-levels/levels_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return game::RunLevelsCommand(args, std::cout, std::cerr);
}
