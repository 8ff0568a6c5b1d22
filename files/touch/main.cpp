// touch, settime: set the access and modification times of files.

#include <sys/stat.h>

#include <cstddef>
#include <ctime>

#include "files/touch/date.h"
#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/message.h"
#include "platform/options.h"

namespace velmora::touch {
namespace {

constexpr int kTrouble = 2;

constexpr timespec kNow = {.tv_nsec = UTIME_NOW};
constexpr timespec kUnchanged = {.tv_nsec = UTIME_OMIT};

struct Options {
  // Each -a undoes one -m. The letter that is left over names the only time to be set.
  int access_over_modification = 0;
  bool nocreate = false;
  const char* reference = nullptr;  // the file whose times are copied
};

struct Times {
  timespec access;
  timespec modification;
};

bool is_settime() { return invoked_name() == "settime"; }

[[noreturn]] void usage() {
  pfmt(Severity::Action, ":583:Usage: %s [%s] [mmddhhmm[yy]] file ...\n", invoked_name(),
       is_settime() ? gettxt(":584", "-f file") : "-amc");
  throw Exit{kTrouble};
}

Options parse_options(OptionParser& parser) {
  Options options{.nocreate = is_settime()};
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'a': ++options.access_over_modification; break;
      case 'm': --options.access_over_modification; break;
      case 'c': options.nocreate = true; break;
      case 'f': options.reference = is_settime() ? parser.optarg() : nullptr; break;
    }
  }
  if (parser.failed()) usage();
  return options;
}

// Setting both times to the present is left to the host, which allows it to anyone who may write
// the file. A single one is read once, for all files, from the clock that the host stamps files
// with.
Times present_times(const Options& options) {
  timespec now = kNow;
  if (options.access_over_modification != 0) clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return {now, now};
}

Times times_of_file(const char* name) {
  struct stat status {};
  if (stat(name, &status) != 0) fail(kTrouble, kNamedError, name, strerror(errno));
  return {status.st_atim, status.st_mtim};
}

Times times_of_date(std::string_view date) {
  const std::optional<std::time_t> time = gtime(date);
  if (!time) fail(kTrouble, ":585:Bad date conversion\n");
  return {{.tv_sec = *time}, {.tv_sec = *time}};
}

bool report(std::string_view reference, const char* name) {
  pfmt(Severity::Error, reference, name, strerror(errno));
  return false;
}

bool touch_file(const char* name, const Times& times, const Options& options) {
  struct stat status {};
  if (stat(name, &status) != 0) {
    if (options.nocreate) return false;
    // A file that has appeared in the meantime is neither emptied nor waited for.
    Descriptor file = open_file(name, O_WRONLY | O_CREAT | O_NONBLOCK);
    if (!file || !file.close()) return report(kCannotCreate, name);
    if (stat(name, &status) != 0) return report(kCannotAccess, name);
  }
  const timespec both[] = {options.access_over_modification < 0 ? kUnchanged : times.access,
                           options.access_over_modification > 0 ? kUnchanged : times.modification};
  return utimensat(AT_FDCWD, name, both, 0) == 0 || report(kCannotChangeTimes, name);
}

int run(Arguments arguments) {
  OptionParser parser(arguments, is_settime() ? "f:" : "amcf");
  const Options options = parse_options(parser);
  Arguments files = parser.operands();

  Times times = present_times(options);
  if (options.reference == nullptr && !files.empty() && isnumber(files.front())) {
    times = times_of_date(files.front());
    files = files.subspan(1);
  }
  if (files.empty()) {
    pfmt(Severity::Error, kIncorrectUsage);
    usage();
  }
  if (options.reference != nullptr) times = times_of_file(options.reference);

  std::size_t failures = 0;
  for (const char* name : files) {
    if (!touch_file(name, times, options)) ++failures;
  }
  return status_for_failures(failures);
}

}  // namespace
}  // namespace velmora::touch

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = touch::is_settime() ? "settime" : "touch"}, argc, argv, touch::run);
}
