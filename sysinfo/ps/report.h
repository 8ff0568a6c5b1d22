// The messages of ps: plain texts on standard error, from no catalog.
#pragma once

#include <unistd.h>

#include <cstring>
#include <new>
#include <string_view>
#include <tuple>

#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/format.h"

namespace velmora::ps {

constexpr int kFailure = 1;

// The C library's own text for an error number, in no other language.
inline std::string_view error_text(int error) {
  const char* const text = strerrordesc_np(error);
  return text != nullptr ? text : "Unknown error";
}

void report(std::string_view format, const auto&... values) {
  std::ignore = write_all(STDERR_FILENO, formatted(format, values...));
}

[[noreturn]] void give_up(std::string_view format, const auto&... values) {
  report(format, values...);
  throw Exit{kFailure};
}

// Makes room in a table, or gives up with the message.
void reserve(auto& table, std::size_t room, std::string_view format, const auto&... values) {
  try {
    table.reserve(room);
  } catch (const std::bad_alloc&) {
    give_up(format, values...);
  }
}

}  // namespace velmora::ps
