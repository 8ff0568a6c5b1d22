// Any file may stand in the place of a catalog, and each of its texts is then used as a format.

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/catalog.h"
#include "platform/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const FormatArgument arguments[] = {"text", INT64_MIN, UINT64_MAX,
                                      std::numeric_limits<double>::lowest(), 'c'};
  for (const auto& [number, text] : parse_catalog({reinterpret_cast<const char*>(data), size})) {
    std::string out = "kept";
    const bool fits = append_formatted(out, text, arguments);
    if (fits ? !out.starts_with("kept") : out != "kept") std::abort();
    // A conversion that outgrew its room would leave zeros behind; only %c can give one of its own.
    const bool may_hold_zero = text.find_first_of(std::string_view("c\0", 2)) != text.npos;
    if (!may_hold_zero && out.find('\0') != out.npos) std::abort();
  }
  return 0;
}
