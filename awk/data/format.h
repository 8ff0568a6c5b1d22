// The formats of printf, sprintf and OFMT. None of them reaches the C library as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::awk {

constexpr std::size_t kFormatLimit = 9216;  // output must stay shorter than this

constexpr std::string_view kDefaultNumberFormat = "%.6g";
constexpr std::string_view kSprintfTooLong = ":62:sprintf string %.40s ... too long";

// Each call takes the next argument, in the form that a conversion wants.
class ArgumentSource {
 public:
  virtual double number() = 0;
  virtual std::string_view text() = 0;  // lasts until the next call
  virtual char character() = 0;

 protected:
  ~ArgumentSource() = default;
};

// Appends the expanded format to an empty `out`. False, with the start of the output there, if that
// reaches kFormatLimit. A conversion that is not understood is copied.
[[nodiscard]] bool format_args(std::string& out, std::string_view format,
                               ArgumentSource& arguments);

// A number as a string: an integer of 32 bits in full, any other by the format.
std::string number_text(double number, std::string_view format);

}  // namespace velmora::awk
