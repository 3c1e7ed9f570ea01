#pragma once
// The reelhand-levels command line: parses the arguments and runs one authoring command.

#include <ostream>
#include <string>
#include <vector>

namespace game {

/// Exit statuses of the command.
enum LevelsExit : int { kLevelsOk = 0, kLevelsFailed = 1, kLevelsUsage = 2 };

/// Runs `reelhand-levels <args>` (the program name not included):
///   extend --total N [--file PATH]   append rows up to N levels and write the file
///   clear [--write] [--file PATH]    empty the catalogue in memory; only with --write is the
///                                    file replaced by the catalogue without its rows
///   show [--file PATH] [--assets DIR] list the rows, marking templates missing under DIR
/// PATH defaults to the project's assets/TextAsset/Level.txt, DIR to its assets folder.
/// Results go to `out`; a one-line reason for a failure goes to `err`.
int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace game
