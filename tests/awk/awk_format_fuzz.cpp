// Uses any text as a format, for printf and as OFMT. The first bytes are the number to format.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "awk/data/format.h"
#include "awk/data/numbers.h"
#include "awk/fatal.h"
#include "awk/text.h"

namespace {

using namespace velmora::awk;

// Gives the same value for each argument that a format asks for, so the arguments never run out.
struct Arguments final : ArgumentSource {
  double value = 0;
  std::string_view string;

  double number() override { return value; }
  std::string_view text() override { return string; }
  char character() override { return static_cast<char>(to_integer(value)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Arguments arguments;
  if (size < sizeof(double)) return 0;
  std::memcpy(&arguments.value, data, sizeof(double));
  const std::string_view format =
      before_nul({reinterpret_cast<const char*>(data) + sizeof(double), size - sizeof(double)});
  arguments.string = format;

  // Where the text counts as a number, decimal_prefix must agree with atof. The copy supplies the
  // NUL that atof needs, as the input has none of its own.
  if (looks_numeric(format) && decimal_prefix(format) != std::atof(std::string(format).c_str())) {
    std::abort();
  }
  try {
    std::string out;
    // Only a true result is held to this: output accepted by format_args must contain no NUL.
    if (format_args(out, format, arguments) && before_nul(out) != out) std::abort();
    if (number_text(arguments.value, format).size() >= kFormatLimit) std::abort();
  } catch (const Fatal&) {
  }
  return 0;
}
