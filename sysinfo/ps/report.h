// The messages of ps: plain texts on standard error, from no catalog.
#pragma once

#include <new>
#include <string_view>

#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/format.h"

namespace velmora::ps {

constexpr int kFailure = 1;

void report(std::string_view format, const auto&... values) {
  write_standard_error(formatted(format, values...));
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
