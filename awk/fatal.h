// Errors that end the run. Whoever catches one adds where in the program and the input it arose.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "platform/interrupt.h"
#include "platform/message.h"

namespace velmora::awk {

constexpr int kTrouble = 2;  // the exit status after an error

constexpr std::string_view kCannotOpenFile = ":11:Cannot open %s: %s";
constexpr std::string_view kIllegalStatement = ":43:Illegal statement";
constexpr std::string_view kOutOfSpace = ":82:Out of space in %s";

struct Fatal {
  std::string message;
};

template <typename... Values>
[[noreturn, gnu::cold, gnu::noinline]] void fatal(std::string_view reference,
                                                  const Values&... values) {
  throw Fatal{message_text(reference, values...)};
}

// SIGFPE is the only signal that is caught.
inline void check_signals() {
  if (signal_noted()) [[unlikely]]
    fatal(":20:Floating point exception");
}

// Keeps some memory back, so that there is enough to report that the rest has run out.
void set_memory_aside();

// Of a text that such a report quotes.
constexpr std::size_t kLongestQuotation = 1024;

// Calls `work`; if memory runs out meanwhile, that is fatal with the given message.
template <typename... Values>
decltype(auto) allocating(auto work, std::string_view reference, const Values&... values) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    fatal(reference, values...);
  }
}

}  // namespace velmora::awk
