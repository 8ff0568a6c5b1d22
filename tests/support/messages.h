// The lines of a command's diagnostics.
#pragma once

#include <string>

namespace velmora::test {

// Command "sort", severity "INFO" and text "disorder: a" give "QV:sort: INFO: disorder: a" and a
// newline, which callers must not add themselves.
inline std::string message_line(const std::string& command, const std::string& severity,
                                const std::string& text) {
  return "QV:" + command + ": " + severity + ": " + text + "\n";
}

inline std::string error_line(const std::string& command, const std::string& text) {
  return message_line(command, "ERROR", text);
}

}  // namespace velmora::test
