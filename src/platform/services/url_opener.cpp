/*
 * Checks web addresses and hands the accepted ones to a helper program or, in a headless run, to
 * the log. One function finds the problem with an address, and both the yes-or-no check and the
 * refusal messages rest on it, so they cannot disagree.
 */
#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace platform {

namespace {

constexpr size_t kMaxUrlLength = 2048;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    // Only the text is lowered, so the prefix must be passed in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A short description of what is wrong with `url`, or null when it may be opened.
const char* Problem(const std::string& url) {
  if (url.empty()) return "it is empty";
  if (url.size() > kMaxUrlLength) return "it is longer than 2048 characters";
  // Read as unsigned so that bytes from 0x80 up compare as large values, not negative ones.
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F) return "it holds spaces, control or non-ASCII characters (percent-encode them)";
  }
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return "only http:// and https:// addresses are opened";
  }
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  if ((hostEnd == std::string::npos ? url.size() : hostEnd) == hostStart) return "it names no host";
  return nullptr;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) { return Problem(url) == nullptr; }

bool SystemUrlOpener::Open(const std::string& url) {
  const char* problem = Problem(url);
  ERR_FAIL_IF_V(problem, false, "refused to open '{}': {}", url, problem ? problem : "");
  // The argument array needs writable text, hence the copies; it starts with the program's own
  // name and must end with null.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads its standard input from /dev/null, so it cannot take input meant for this
  // process.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // The error number is the return value, not errno, so that value goes to strerror below.
  const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ERR_FAIL_IF_V(failed != 0, false, "cannot start '{}' to open '{}': {}", program_, url, std::strerror(failed));
  // The browser helper returns quickly; reaping it elsewhere keeps the game loop free.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so it is retried; without reaping, the ended child would
    // stay a zombie. Its exit status is dropped, so success from Open means only that the program
    // started.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool HeadlessUrlOpener::Open(const std::string& url) {
  Log::Info("Browser: a window run would open '{}'", url);
  return true;
}

bool Browser::OpenURL(const std::string& url) {
  // Checked before the service is asked, so each installed opener, a fake too, receives only
  // openable addresses from here.
  const char* problem = Problem(url);
  ERR_FAIL_IF_V(problem, false, "refused to open '{}': {}", url, problem ? problem : "");
  return service.Get().Open(url);
}

}  // namespace platform
