// The name of the terminal that a command was started on.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The path of the terminal on standard error, else on standard output, else on standard input.
inline std::optional<std::string> terminal_path() {
  for (const int fd : {STDERR_FILENO, STDOUT_FILENO, STDIN_FILENO}) {
    if (const char* const path = ttyname(fd)) return path;
  }
  return std::nullopt;
}

// A path without its leading "/dev/", if it has that.
constexpr std::string_view without_dev(std::string_view path) {
  constexpr std::string_view kDevices = "/dev/";
  return path.starts_with(kDevices) ? path.substr(kDevices.size()) : path;
}

}  // namespace velmora
