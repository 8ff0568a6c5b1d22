// Formatting in the manner of printf, safe for formats that come from a file.
//
// Arguments carry their own types, so length modifiers (`%ld`) are accepted and mean nothing.
// Conversions: d i u o x X c for integers, e E f g G for reals, s for texts, and %%; with the flags
// "-+ #0", a width and a precision in digits, and `%2$s` to name an argument by its place.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

class FormatArgument {
 public:
  using Value = std::variant<std::string_view, std::int64_t, std::uint64_t, double>;

  FormatArgument(std::signed_integral auto number) : value_(std::int64_t{number}) {}
  FormatArgument(std::unsigned_integral auto number) : value_(std::uint64_t{number}) {}
  FormatArgument(double number) : value_(number) {}
  FormatArgument(const std::convertible_to<std::string_view> auto& text)
      : value_(std::string_view(text)) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

using FormatArguments = std::span<const FormatArgument>;

// Appends the formatted text. False, with `out` as it was, when the format is malformed or asks for
// an argument that is missing or of another type.
bool append_formatted(std::string& out, std::string_view format, FormatArguments arguments);

// The formatted text; a format that does not fit its arguments is given back as it stands.
std::string vformatted(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
std::string formatted(std::string_view format, const Arguments&... arguments) {
  return vformatted(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

}  // namespace velmora
