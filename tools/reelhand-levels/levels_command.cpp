/*
 * Turns the argument list into one Options value, runs the matching command and maps its outcome
 * to an exit status. Parsing finishes before a command starts, so a bad argument touches no file.
 * Each command then builds its own CreateJsonForLevel on the chosen file and loads it first, and
 * an unreadable catalogue ends the run with a failure status and no write.
 */
#include "reelhand-levels/levels_command.h"

#include <charconv>
#include <optional>

#include "platform/core/resources.h"
#include "reelhand-levels/create_json_for_level.h"

namespace game {

namespace {

constexpr const char* kUsage =
    "usage: reelhand-levels extend --total N [--file PATH] | clear [--write] [--file PATH] | show [--file PATH] "
    "[--assets DIR]";

struct Options {
  std::string command;
  std::string file = std::string(REELHAND_ASSETS_DIR) + "/TextAsset/Level.txt";
  std::string assets = REELHAND_ASSETS_DIR;
  // Stays empty until --total is parsed, which lets extend tell a missing count from --total 0.
  std::optional<int> total;
  bool write = false;
};

std::optional<int> ParseCount(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12" gives 12, while "12x", "-3", an empty text and a number
  // too large for int give nullopt.
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

// Fills `options` from `args`; returns the reason when they do not form a command.
std::string ParseArgs(const std::vector<std::string>& args, Options& options) {
  if (args.empty()) return "no command given";
  options.command = args[0];
  if (options.command != "extend" && options.command != "clear" && options.command != "show") {
    return "unknown command '" + options.command + "'";
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // This flag takes no value, so it is handled before the check that another argument follows.
    if (flag == "--write" && options.command == "clear") {
      options.write = true;
      continue;
    }
    // A flag is accepted just for the command that uses it, so "clear --total 5" is refused
    // instead of being silently ignored.
    const bool allowed = flag == "--file" || (flag == "--total" && options.command == "extend") ||
                         (flag == "--assets" && options.command == "show");
    if (!allowed) {
      return "'" + flag + "' is not an option of '" + options.command + "'";
    }
    if (i + 1 >= args.size()) return "'" + flag + "' needs a value";
    const std::string& value = args[++i];
    if (flag == "--file") {
      options.file = value;
    } else if (flag == "--assets") {
      options.assets = value;
    } else {
      // The allowed check has refused everything else, so the flag here is --total.
      options.total = ParseCount(value);
      if (!options.total) return "--total needs a whole number of levels, not '" + value + "'";
    }
  }
  if (options.command == "extend" && !options.total) return "extend needs --total N";
  // An empty reason means success; RunLevelsCommand tests for exactly that.
  return {};
}

int Extend(const Options& options, std::ostream& out, std::ostream& err) {
  CreateJsonForLevel tool(options.file);
  // ParseArgs refuses extend without a count, so total holds a value here.
  tool.totalLevel = *options.total;
  std::string error;
  // Counted before extending so the summary can say what was added.
  if (tool.Load(&error) == CreateJsonForLevel::LoadResult::Unreadable) {
    err << "reelhand-levels: " << error << "; the file was left as it is\n";
    return kLevelsFailed;
  }
  const size_t before = tool.createLevel.info.size();
  // This loads the file a second time before appending; the load above serves the row count and
  // the message that the file was left alone.
  if (!tool.CreateLevel(&error)) {
    err << "reelhand-levels: " << error << "\n";
    return kLevelsFailed;
  }
  const size_t added = tool.createLevel.info.size() - before;
  out << options.file << ": " << tool.createLevel.info.size() << " levels (" << added << " added), version "
      << tool.createLevel.version << "\n";
  return kLevelsOk;
}

int Clear(const Options& options, std::ostream& out, std::ostream& err) {
  CreateJsonForLevel tool(options.file);
  std::string error;
  if (tool.Load(&error) == CreateJsonForLevel::LoadResult::Unreadable) {
    err << "reelhand-levels: " << error << "; the file was left as it is\n";
    return kLevelsFailed;
  }
  const size_t before = tool.createLevel.info.size();
  // Just the rows go; the version that was loaded stays and is written back with the empty list.
  tool.ClearLevel();
  // Emptying the list is harmless; replacing the shipped catalogue is asked for explicitly.
  if (!options.write) {
    out << options.file << ": " << before << " levels cleared in memory; the file was left as it is"
        << " (clear --write replaces it with an empty catalogue)\n";
    return kLevelsOk;
  }
  if (!tool.Write(&error)) {
    err << "reelhand-levels: " << error << "\n";
    return kLevelsFailed;
  }
  out << options.file << ": 0 levels (" << before << " removed), version " << tool.createLevel.version << "\n";
  return kLevelsOk;
}

int Show(const Options& options, std::ostream& out, std::ostream& err) {
  CreateJsonForLevel tool(options.file);
  std::string error;
  switch (tool.Load(&error)) {
    case CreateJsonForLevel::LoadResult::Unreadable: err << "reelhand-levels: " << error << "\n"; return kLevelsFailed;
    case CreateJsonForLevel::LoadResult::Missing:
      out << options.file << ": no file; the game keeps an empty catalogue\n";
      return kLevelsOk;
    // An empty file goes on to the listing as well and shows as 0 levels.
    case CreateJsonForLevel::LoadResult::Empty:
    case CreateJsonForLevel::LoadResult::Loaded: break;
  }
  const platform::ResourceCache assets(options.assets);
  out << options.file << ": " << tool.createLevel.info.size() << " levels, version " << tool.createLevel.version
      << "\n";
  for (size_t i = 0; i < tool.createLevel.info.size(); ++i) {
    const InfoCreateLevel& row = tool.createLevel.info[i];
    const std::string resource = TemplatePath(row);
    // The first number is the row's position and the second the level stored in it; they can
    // differ in a file edited by hand.
    out << "  " << (i + 1) << ": level " << row.level << " plays " << resource;
    // A template that does not resolve is marked in the listing, but the exit status stays
    // kLevelsOk.
    if (assets.Resolve(resource, {".json"}).empty()) out << " (no template file under " << options.assets << ")";
    out << "\n";
  }
  return kLevelsOk;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  if (const std::string reason = ParseArgs(args, options); !reason.empty()) {
    err << "reelhand-levels: " << reason << "\n" << kUsage << "\n";
    return kLevelsUsage;
  }
  if (options.command == "extend") return Extend(options, out, err);
  if (options.command == "clear") return Clear(options, out, err);
  // ParseArgs lets three commands through, so what remains is show.
  return Show(options, out, err);
}

}  // namespace game
