#include "sh/output.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "platform/charset.h"
#include "platform/text.h"
#include "sh/signals.h"

namespace velmora::sh {
namespace {

constinit std::array<char, 4096> out_buffer{};
constinit std::size_t out_count = 0;
constinit int out_error = 0;

// Gives the errno of a failure, or 0. After an interrupt the rest is dropped, with its command.
int write_out(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    const int error = count < 0 ? errno : count == 0 ? ENOSPC : 0;
    if (count > 0) bytes.remove_prefix(static_cast<std::size_t>(count));
    if (bytes.empty() || interrupt_pending()) break;
    if (error != 0 && error != EINTR) return error;
  }
  return 0;
}

void send(std::string_view bytes) {
  if (out_error == 0) out_error = write_out(STDOUT_FILENO, bytes);
}

}  // namespace

void print_string(std::string_view text) { write_out(STDERR_FILENO, text); }

void out_string(std::string_view text) {
  if (text.size() > out_buffer.size() - out_count) flush_output();
  if (text.size() > out_buffer.size()) return send(text);
  out_count += text.copy(out_buffer.data() + out_count, text.size());
}

void out_char(char c) { out_string({&c, 1}); }

void out_number(std::uint64_t number) { out_string(std::to_string(number)); }

void out_line(std::string_view text) {
  out_string(text);
  out_char('\n');
}

void flush_output() {
  if (out_count != 0) send({out_buffer.data(), std::exchange(out_count, 0)});
}

int finish_output() {
  flush_output();
  return std::exchange(out_error, 0);
}

void discard_output() {
  out_count = 0;
  out_error = 0;
}

std::string made_visible(std::string_view text) {
  std::string visible;
  while (!text.empty()) {
    const Character character = decode(text);
    if (wisprint(character)) {
      visible += text.substr(0, character.length);
    } else if (is_control(text.front())) {
      visible += caret_form(text.front());
    } else {
      visible += octal_form(text.front());
    }
    text.remove_prefix(character.length);
  }
  return visible;
}

}  // namespace velmora::sh
