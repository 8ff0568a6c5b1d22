/*
 * Puts the root fixed at build time in front of absolute paths, by plain joining.
 */
#include "platform/root.h"

namespace velmora {
namespace {

constexpr std::string_view kRoot = VELMORA_ROOT;  // without a slash at its end

}  // namespace

std::string root_path(std::string_view path) { return std::string(kRoot).append(path); }

std::string root_search_path(std::string_view directories) {
  std::string result;
  // Starting as if after a colon lets the first directory count; relative and empty entries stay
  // unchanged.
  char previous = ':';
  for (const char c : directories) {
    if (previous == ':' && c == '/') result += kRoot;
    result += c;
    previous = c;
  }
  return result;
}

}  // namespace velmora
