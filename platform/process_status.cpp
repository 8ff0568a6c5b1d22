/*
 * Turns the host's per-process text files into status records. The constructor opens /proc once
 * and works out the wall-clock time of boot; read_status then reads a "stat" text into a stack
 * buffer, cuts it into views and lets fill convert them. read_user and read_arguments take the pid
 * from the record, so read_status must have filled it first. All three go through read_start,
 * whose result is a view into the caller's buffer.
 */
#include "platform/process_status.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/charset.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::size_t kRecordBytes = 2048;  // more than lies before any field that is needed

// The places of the fields in the host's "stat" file, counted from 1.
enum Field : std::size_t {
  kState = 3,
  kParent = 4,
  kGroup = 5,
  kSession = 6,
  kTerminal = 7,
  kFlags = 9,
  kUserTicks = 14,
  kSystemTicks = 15,
  kPriority = 18,
  kNice = 19,
  kStartTicks = 22,
  kVirtualBytes = 23,
  kPolicy = 41,
};

// The fields from the state on. A missing one is empty, and 0 as a number.
class Fields {
 public:
  explicit Fields(std::string_view text) {
    // Filling starts at index 3 because the caller has already cut off the pid and the name, so
    // the Field values serve as indexes unchanged.
    for (std::string_view& field : std::span(fields_).subspan(kState)) {
      field = take_until(text, ' ');
    }
  }

  char letter(Field field) const { return fields_[field].empty() ? '\0' : fields_[field].front(); }

  template <typename Integer = int>
  Integer number(Field field) const {
    return parse_integer<Integer>(fields_[field]).value_or(0);
  }

 private:
  std::array<std::string_view, kPolicy + 1> fields_;
};

std::int64_t read_clock(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return time.tv_sec * kNanosecondsPerSecond + time.tv_nsec;
}

// Whole seconds and the remainder are converted apart, so that a large tick count is not
// multiplied by a billion. With 100 ticks a second, 250 ticks and a `since` of 1,700,000,000 give
// a rest of 2,200,000,000, hence 4 seconds and 200,000,000 nanoseconds.
timespec after_ticks(std::int64_t ticks, std::int64_t since = 0) {
  const std::int64_t per_second = sysconf(_SC_CLK_TCK);
  const std::int64_t rest = since + ticks % per_second * kNanosecondsPerSecond / per_second;
  return {.tv_sec = ticks / per_second + rest / kNanosecondsPerSecond,
          .tv_nsec = rest % kNanosecondsPerSecond};
}

std::string_view class_of(int policy) {
  return policy == SCHED_FIFO || policy == SCHED_RR || policy == SCHED_DEADLINE ? "RT" : "TS";
}

void fill(ProcessStatus& status, const Fields& fields, std::int64_t boot_time) {
  status.state_letter = fields.letter(kState);
  // A zombie still exists, as its parent has not collected it; a missing letter or X means that
  // the process is gone.
  status.exists = status.state_letter != '\0' && status.state_letter != 'X';
  status.zombie = status.state_letter == 'Z';
  status.nice = fields.number(kNice);
  status.flags = fields.number<std::uint32_t>(kFlags);
  status.parent = fields.number(kParent);
  status.group = fields.number(kGroup);
  status.session = fields.number(kSession);
  status.pages = fields.number<std::int64_t>(kVirtualBytes) / getpagesize();
  status.start = after_ticks(fields.number<std::int64_t>(kStartTicks), boot_time);
  status.cpu_time = after_ticks(fields.number<std::int64_t>(kUserTicks) +
                                fields.number<std::int64_t>(kSystemTicks));
  status.priority = status.old_priority = fields.number(kPriority);
  const DeviceNumber terminal = fields.number(kTerminal);
  status.terminal = terminal != 0 ? terminal : kNoDevice;
  status.class_name = class_of(fields.number(kPolicy));
}

bool malformed() {
  errno = EIO;
  return false;
}

}  // namespace

ProcessDirectory::ProcessDirectory()
    : directory_(open_file(kPath, O_RDONLY | O_DIRECTORY)),
      boot_time_(read_clock(CLOCK_REALTIME) - read_clock(CLOCK_BOOTTIME)) {}

bool ProcessDirectory::read_status(std::string_view entry, ProcessStatus& status) const {
  const std::optional<pid_t> pid = parse_integer<pid_t>(entry);
  if (!pid) {
    errno = ENOENT;
    return false;
  }
  char buffer[kRecordBytes];
  const std::optional<std::string_view> text = read_start(*pid, "/stat", buffer);
  if (!text) return false;

  // The name may hold parentheses and blanks itself, but nothing after it holds a parenthesis.
  const std::size_t open = text->find('(');
  // In "7 (a) b) S 1" `open` is 2 and `close` is 7, so the name is "a) b" and the fields begin at
  // S. Without an opening parenthesis `open` is npos and exceeds `close`, so the one comparison
  // below covers that case too.
  const std::size_t close = text->rfind(") ");
  if (close == std::string_view::npos || open > close) return malformed();
  // Nothing is stored before the checks have passed, so a failure leaves the record as it was.
  status.pid = *pid;
  status.command_name = cut_to(text->substr(open + 1, close - open - 1), kCommandNameBytes);
  fill(status, Fields(text->substr(close + 2)), boot_time_);
  return true;
}

bool ProcessDirectory::read_user(ProcessStatus& status) const {
  constexpr std::string_view kKey = "\nUid:\t";  // a newline in the name before it is escaped
  char buffer[kRecordBytes];
  const std::optional<std::string_view> text = read_start(status.pid, "/status", buffer);
  if (!text) return false;
  const std::size_t place = text->find(kKey);
  if (place == std::string_view::npos) return malformed();
  status.user = static_cast<uid_t>(leading_integer(text->substr(place + kKey.size())));
  return true;
}

bool ProcessDirectory::read_arguments(ProcessStatus& status) const {
  char buffer[kArgumentTextBytes];
  const std::optional<std::string_view> text = read_start(status.pid, "/cmdline", buffer);
  if (!text) return false;
  // Drops the NULs at the end; if there is nothing else, npos + 1 wraps to 0 and the view is
  // empty. The NULs between arguments stay until they become blanks below.
  const std::string_view words = text->substr(0, text->find_last_not_of('\0') + 1);
  status.arguments = words.size() < sizeof buffer ? words : cut_to(words, sizeof buffer);
  std::ranges::replace(status.arguments, '\0', ' ');
  if (status.arguments.empty()) status.arguments = status.command_name;
  return true;
}

// One read is enough: the host hands out as much of such a file as is asked for.
std::optional<std::string_view> ProcessDirectory::read_start(pid_t pid, std::string_view file,
                                                             std::span<char> buffer) const {
  const std::string path = std::to_string(pid).append(file);
  const Descriptor opened = open_at(directory_.get(), path.c_str(), O_RDONLY);
  const ssize_t count = opened ? read_some(opened.get(), buffer) : -1;
  if (count >= 0) return std::string_view(buffer.data(), static_cast<std::size_t>(count));
  // A process can end between the open and the read, which then fails with ESRCH; callers see
  // that, like a failed open, as ENOENT.
  if (!opened || errno == ESRCH) errno = ENOENT;
  return std::nullopt;
}

}  // namespace velmora
