/*
 * Splits a time into its parts and formats these one conversion at a time, so each piece passes
 * through a small fixed buffer while the whole text can grow to any length.
 */
#include "platform/calendar.h"

#include <langinfo.h>

#include "platform/text.h"

namespace velmora {
namespace {

constexpr std::string_view kConversions = "aAbBcdDehHIjmMnprRStTUwWxXyYZ%";

std::tm break_down(std::time_t time, std::tm* (*convert)(const std::time_t*, std::tm*)) {
  constexpr std::time_t kEpoch = 0;
  std::tm parts{};
  if (convert(&time, &parts) == nullptr) convert(&kEpoch, &parts);
  return parts;
}

void append_time(std::string& out, const char* host_format, const std::tm& time) {
  char text[256];  // enough for one conversion in any locale
  out.append(text, std::strftime(text, sizeof text, host_format, &time));
}

}  // namespace

std::tm local_time(std::time_t time) { return break_down(time, localtime_r); }

std::tm universal_time(std::time_t time) { return break_down(time, gmtime_r); }

std::string ascftime(std::string_view format, const std::tm& time) {
  std::string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' that ends the format has no letter after it and is copied; this test also keeps the
    // ++i below inside the format.
    if (format[i] != '%' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    const char conversion[] = {'%', format[++i], '\0'};
    if (conversion[1] == 'C') {
      // The locale supplies a whole strftime format here, not a single conversion.
      append_time(text, nl_langinfo(_DATE_FMT), time);
    } else if (is_one_of(conversion[1], kConversions)) {
      append_time(text, conversion, time);
    } else {
      text.append(conversion, 2);
    }
  }
  return text;
}

}  // namespace velmora
