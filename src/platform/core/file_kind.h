#pragma once
// Tells a plain file from the other things a path given on the command line or stored in a
// setting can name (a folder, a named pipe, a device), so a reader refuses them with a reason
// instead of reading a folder as empty text or blocking forever on a pipe.

#include <filesystem>
#include <string>

namespace platform {

/// Empty when `path` names a plain file or nothing at all; otherwise what it names instead
/// ("a folder", "a named pipe", ...). Symbolic links are followed.
inline std::string NotAPlainFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular: return {};
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a named pipe";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    case std::filesystem::file_type::none:
      // The status could not be read (a path through a file, a folder we may not enter):
      // the open that follows reports it.
      return {};
    default: return "not a plain file";
  }
}

}  // namespace platform
