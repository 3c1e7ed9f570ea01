/*
 * Turns script text into a list of timed input events and feeds them to the engine as the run's
 * clock advances. Load hands a file's text to Parse, which has ReadLine check one line at a time
 * and refuses times that go back. That order lets InputScriptPlayer walk the list with a single
 * index that only moves forward. QueueDue belongs once in each frame, because the release of a
 * "key" line waits for the next call.
 */
#include "app/input_script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/file_kind.h"
#include "platform/core/number_check.h"
#include "platform/core/resources.h"

namespace game {

using platform::InputEvent;
using platform::KeyCode;

namespace {

// A number of sane size only: a coordinate such as 1e39 would turn into infinity as a float
// and carry NaN into the hand and the rope.
bool ReadNumber(const std::string& word, double& out) {
  // strtod stops at the first character it cannot use, so comparing `end` with the word's end
  // refuses trailing text: "12px" gives 12 but leaves `end` at the p. `out` may be written even
  // when the result is false.
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && platform::IsSaneNumber(out);
}

// Key names as in scripts, in any case ("Space", "space", "a", "F1").
KeyCode ReadKey(std::string name) {
  // Brings the name to one capital followed by small letters: "SPACE" becomes "Space" and "f1"
  // becomes "F1". The cast to unsigned char is needed because toupper and tolower are undefined
  // for most negative values.
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return name == "None" ? KeyCode::None : platform::KeyCodeFromName(name);
}

// The reason a line is bad, or empty when it was read into `out`.
std::string ReadLine(const std::string& raw, ScriptedInput& out) {
  std::istringstream in(raw);
  std::string timeWord, verb;
  in >> timeWord >> verb;
  if (!ReadNumber(timeWord, out.time) || out.time < 0) {
    return "'" + timeWord + "' is not a time in seconds (a number from 0 to 1000000 comes first on each line)";
  }
  if (verb.empty()) return "the time " + timeWord + " has no event after it";
  std::vector<std::string> args;
  for (std::string w; in >> w;) args.push_back(w);

  // Extra words are refused as well as missing ones: "down 10 20 30" has three arguments where two
  // are needed.
  auto needs = [&](size_t n, const char* form) -> std::string {
    return args.size() == n ? std::string() : "'" + verb + "' is written '" + form + "'";
  };
  if (verb == "down" || verb == "move" || verb == "up") {
    if (std::string e = needs(2, (verb + " X Y").c_str()); !e.empty()) return e;
    double x = 0, y = 0;
    if (!ReadNumber(args[0], x) || !ReadNumber(args[1], y))
      return "'" + verb + "' needs two pixel numbers X Y, each between -1000000 and 1000000";
    const platform::Vector2 p(static_cast<float>(x), static_cast<float>(y));
    out.event = verb == "down"   ? InputEvent::PointerDown(p)
                : verb == "move" ? InputEvent::PointerMove(p)
                                 : InputEvent::PointerUp(p);
    return {};
  }
  if (verb == "wheel") {
    if (std::string e = needs(2, "wheel DX DY"); !e.empty()) return e;
    double dx = 0, dy = 0;
    if (!ReadNumber(args[0], dx) || !ReadNumber(args[1], dy) || std::fabs(dx) > 1000 || std::fabs(dy) > 1000) {
      return "'wheel' needs two notch counts DX DY, each between -1000 and 1000 (DY above 0 turns away from you)";
    }
    out.event = InputEvent::Wheel({static_cast<float>(dx), static_cast<float>(dy)});
    return {};
  }
  if (verb == "key" || verb == "keydown" || verb == "keyup") {
    if (std::string e = needs(1, (verb + " NAME").c_str()); !e.empty()) return e;
    const KeyCode key = ReadKey(args[0]);
    if (key == KeyCode::None)
      return "unknown key '" + args[0] + "' (Space, Escape, Return, Backspace, A..Z, 0..9, ...)";
    out.event = verb == "keyup" ? InputEvent::KeyUp(key) : InputEvent::KeyDown(key);
    // Only the press is stored as an event; QueueDue adds the release on its next call. A
    // "keydown" leaves the key held until the script has a "keyup" for it.
    out.releaseNextFrame = verb == "key";
    return {};
  }
  if (verb == "text") {
    // Everything after the verb, as typed (inner spaces kept).
    const size_t at = raw.find("text") + 4;
    // The time word was accepted as a number, so the first "text" in the line is the verb itself.
    // If only blanks follow, the first erase empties the string, the second search returns npos,
    // and npos + 1 wraps to 0, so the check below reports the line.
    std::string typed = raw.substr(at);
    typed.erase(0, typed.find_first_not_of(" \t"));
    typed.erase(typed.find_last_not_of(" \t\r") + 1);
    if (typed.empty()) return "'text' needs the characters typed";
    out.event = InputEvent::TextInput(typed);
    return {};
  }
  if (verb == "focus") {
    if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained"))
      return "'focus' is written 'focus lost' or 'focus gained'";
    out.event = InputEvent::Focus(args[0] == "gained");
    return {};
  }
  if (verb == "pause") {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
      return "'pause' is written 'pause on' or 'pause off'";
    out.event = InputEvent::Pause(args[0] == "on");
    return {};
  }
  if (verb == "quit") {
    if (std::string e = needs(0, "quit"); !e.empty()) return e;
    out.event = InputEvent::Quit();
    return {};
  }
  return "unknown event '" + verb + "' (down, move, up, wheel, key, keydown, keyup, text, focus, pause, quit)";
}

}  // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string* error) {
  out.events_.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double previous = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ScriptedInput input;
    input.line = number;
    std::string problem = ReadLine(line, input);
    // Equal times are allowed and keep their order in the script. `previous` starts at 0, the
    // lowest time ReadLine accepts.
    if (problem.empty() && input.time < previous) {
      problem = "the time " + std::to_string(input.time) + " is earlier than the line before; keep lines in time order";
    }
    if (!problem.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + problem;
      out.events_.clear();
      return false;
    }
    previous = input.time;
    out.events_.push_back(std::move(input));
  }
  return true;
}

// When the file cannot be read, `out` keeps what it held; a parse failure leaves it empty.
bool InputScript::Load(const std::string& file, InputScript& out, std::string* error) {
  if (const std::string kind = platform::NotAPlainFile(file); !kind.empty()) {
    if (error) *error = "the input script '" + file + "' is " + kind + ", not a file";
    return false;
  }
  std::string text;
  if (!platform::ResourceCache::ReadFile(file, text)) {
    if (error) *error = "cannot read the input script '" + file + "'";
    return false;
  }
  std::string problem;
  if (!Parse(text, out, &problem)) {
    if (error) *error = "input script '" + file + "', " + problem;
    return false;
  }
  return true;
}

void InputScriptPlayer::QueueDue(platform::Engine& engine, double time) {
  // Releases go first, so a key tapped again in this frame is let go before it is pressed. The
  // list is cleared before the loop below adds the taps of this call.
  for (KeyCode key : releases_) engine.QueueInput(InputEvent::KeyUp(key));
  releases_.clear();
  const float height = static_cast<float>(engine.GetScreen().height);
  const auto& events = script_.Events();
  // A little slack so an event written at a frame's exact time lands in that frame.
  while (next_ < events.size() && events[next_].time <= time + 1e-6) {
    // A copy is turned, so the script keeps its top-left positions. At a screen height of 720, a y
    // of 100 becomes 620.
    InputEvent e = events[next_].event;
    if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
        e.type == InputEvent::Type::PointerUp) {
      e.position.y = height - e.position.y;
    }
    if (events[next_].releaseNextFrame) releases_.push_back(e.key);
    engine.QueueInput(std::move(e));
    ++next_;
  }
}

}  // namespace game
