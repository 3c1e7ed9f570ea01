// reelhand-services: see services_tool.h.
#include <iostream>
#include <string>
#include <vector>

#include "reelhand-services/services_tool.h"

// Passes the arguments after the program name on and returns the tool's exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return services_tool::Main(args, std::cout, std::cerr);
}
