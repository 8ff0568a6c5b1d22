// What the shell itself writes: unbuffered on the diagnostic descriptor, and through a buffer on
// standard output. Unlike the platform's writers, these let a signal end a write that is blocked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::sh {

// Prompts, traces and messages. A failure is ignored: there is nowhere to report it.
void print_string(std::string_view text);

void out_string(std::string_view text);
void out_char(char c);
void out_number(std::uint64_t number);
void out_line(std::string_view text);
void flush_output();

// Flushes, and gives the errno of the first write that failed since the last call, or 0.
int finish_output();

// Forgets what an abandoned command has left in the buffer.
void discard_output();

// The text with control characters as ^X, and whatever else cannot be shown as \ooo.
std::string made_visible(std::string_view text);

}  // namespace velmora::sh
