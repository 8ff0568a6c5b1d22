// date: prints the date and time, or sets the clock, or makes it drift.

#include <sys/time.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "platform/calendar.h"
#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/utmp.h"
#include "platform/writer.h"
#include "sysinfo/date/operand.h"

namespace velmora::date {
namespace {

constexpr int kFailure = 1;

constexpr std::string_view kUsage =
    ":141:Usage:\n\tdate [-u] [+format] [hhmm | mmddhhmm[[cc]yy]] [-a sss.fff]\n";

// Shortens the span only on an exact match at the front. As run looks for -a before -u, in "-u -a
// 5" the "-a" is left as the operand and refused as a date.
bool take_option(Arguments& arguments, std::string_view option) {
  if (arguments.empty() || arguments.front() != option) return false;
  arguments = arguments.subspan(1);
  return true;
}

void adjust_clock(Arguments operands) {
  const std::optional<timeval> adjustment =
      operands.empty() ? std::nullopt : get_adj(operands.front());
  if (!adjustment) fail_incorrect_usage(kFailure, kUsage);
  // adjtime changes the clock gradually instead of setting it, so the old and new time records of
  // setdate are not written here.
  if (adjtime(&*adjustment, nullptr) != 0) {
    fail(kFailure, ":142:Cannot adjust date: %s\n", strerror(errno));
  }
}

std::time_t convert(std::string_view operand, std::time_t now, bool uflag) {
  if (const auto time = parse_date(operand, local_time(now), uflag)) return *time;
  pfmt(Severity::Error, ":144:Bad conversion\n");
  fail_with_usage(kFailure, kUsage);
}

// The record bears the time of the call, so where it is called decides whether it holds the old or
// the new time.
utmprec clock_record(std::int16_t type, std::string_view line) {
  return {.line = decltype(utmprec::line)(line),
          .type = type,
          .time = static_cast<std::int32_t>(std::time(nullptr))};
}

// False if the clock was set but a record of that was lost.
bool setdate(std::time_t time) {
  // Must come before stime, while the clock still has the old time; its counterpart is made after
  // the change.
  const utmprec before = clock_record(kOldTime, "old time");
  if (!stime(time)) {
    // The reason is fetched before the message is put together, as later calls could change errno.
    const std::string_view reason = strerror(errno);
    write_standard_error(formatted("%s%s\n", diagnostic_prefix(Severity::Error), reason));
    throw Exit{kFailure};
  }
  const utmprec records[] = {before, clock_record(kNewTime, "new time")};

  int error = 0;
  // If the first record fails the second is not tried, but the records are still appended to wtmp.
  // A failure there replaces the earlier error, so one message is printed.
  if (!pututline(records[0]) || !pututline(records[1])) error = errno;
  if (!append_wtmp(records)) error = errno;
  if (error != 0) pfmt(Severity::Error, kWriteError, strerror(error));
  return error == 0;
}

// An empty CFTIME counts as unset, and with -u it is not looked at. The view may point into the
// environment, so the variable must not change before the format is used.
std::string_view default_format(bool uflag) {
  if (uflag) return gettxt(":143", "%a %b %e %H:%M:%S GMT %Y");
  const char* const chosen = std::getenv("CFTIME");
  return chosen != nullptr && *chosen != '\0' ? chosen : "%C";
}

int run(Arguments arguments) {
  // If the locale as a whole cannot be set, the categories for times and characters are still
  // tried one by one.
  if (!set_locale(LC_ALL)) {
    set_locale(LC_TIME);
    set_locale(LC_CTYPE);
  }
  if (take_option(arguments, "-a")) {
    adjust_clock(arguments);
    return 0;
  }
  const bool uflag = take_option(arguments, "-u");
  const char* const operand = arguments.empty() ? nullptr : arguments.front();
  const bool has_format = operand != nullptr && *operand == '+';

  std::time_t now = std::time(nullptr);
  bool recorded = true;
  if (operand != nullptr && !has_format) {
    // The line printed below then shows the time just set, without reading the clock again.
    now = convert(operand, now, uflag);
    recorded = setdate(now);
  }
  Writer out = Writer::standard_output();
  out.write_line(ascftime(has_format ? operand + 1 : default_format(uflag),
                          uflag ? universal_time(now) : local_time(now)));
  // finish stands first so that it runs even when a record was lost; status 0 needs both to
  // succeed.
  return out.finish() && recorded ? 0 : kFailure;
}

}  // namespace
}  // namespace velmora::date

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "date", .failure = date::kFailure}, argc, argv, date::run);
}
