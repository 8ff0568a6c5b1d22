// Asking for a password at the controlling terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

// Holds the only copy of what was typed, and wipes it in the end.
class Password {
 public:
  Password() = default;
  Password(const Password&) = delete;
  Password& operator=(const Password&) = delete;
  ~Password() { explicit_bzero(text_.data(), text_.size()); }

  // Prompts, and reads one line without echo. False if there is no terminal, or no line came that
  // fits. A signal that ends the process meanwhile does so with the echo back on.
  [[nodiscard]] bool getpass(std::string_view prompt);

  const char* c_str() const { return text_.data(); }

 private:
  static constexpr std::size_t kCapacity = 4096;  // of a terminal's own line

  bool read_line(int terminal);

  std::array<char, kCapacity> text_{};
};

}  // namespace velmora
