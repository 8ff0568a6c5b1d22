// The traces of -d, which go to standard output among the program's own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/format.h"
#include "platform/writer.h"

namespace velmora::awk {

// One per process, and asked in the innermost routines.
constinit inline int debug_level = 0;
constinit inline Writer* trace_output = nullptr;  // set whenever `debug_level` is

template <typename... Values>
[[gnu::cold, gnu::noinline]] void write_trace(std::string_view format, Values... values) {
  trace_output->write(formatted(format, values...));
}

template <typename... Values>
void trace(std::string_view format, const Values&... values) {
  if (debug_level != 0) [[unlikely]] {
    write_trace(format, FormatArgument(values)...);
  }
}

// What tells one cell from another in a trace.
inline std::uintptr_t identity(const void* object) {
  return reinterpret_cast<std::uintptr_t>(object);
}

}  // namespace velmora::awk
