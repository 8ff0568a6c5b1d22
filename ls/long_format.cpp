/*
 * Writes the columns that stand before a name in the long format, in a fixed order and padded so
 * that they line up. One moment, start_, is taken when the object is made, so the dates it prints
 * are judged alike however long the listing takes. The last date formatted is kept for the next
 * file.
 */
#include "ls/long_format.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "ls/width.h"
#include "platform/calendar.h"
#include "platform/message.h"
#include "platform/users.h"

namespace velmora::ls {
namespace {

constexpr std::size_t kLinksWidth = 4;
constexpr std::size_t kIdWidth = 9;
constexpr std::size_t kSizeWidth = 7;
constexpr std::size_t kDeviceWidth = 3;

// A time outside these bounds shows its year in the place of the time of day.
constexpr std::time_t kRecentPast = std::time_t{180} * 24 * 60 * 60;
// A file stamped a little after start_, such as one written while the listing runs, still shows
// its time of day.
constexpr std::time_t kNearFuture = 60;

// The three letters for the owner, the group or the others.
struct Triad {
  mode_t read;
  mode_t write;
  mode_t execute;
  mode_t special;  // shares the place of `execute`
  char special_with_execute;
  char special_alone;
};

// A special bit changes the execute letter of its triad: 04755 shows as rwsr-xr-x, and 04644 as
// rwSr--r--.
constexpr Triad kTriads[] = {
    {S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID, 's', 'S'},
    {S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID, 's', 'l'},
    {S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX, 't', 'T'},
};

char type_letter(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR: return 'd';
    case S_IFBLK: return 'b';
    case S_IFCHR: return 'c';
    case S_IFIFO: return 'p';
    case S_IFLNK: return 'l';
    case S_IFSOCK: return 's';
    default: return '-';
  }
}

char execute_letter(mode_t mode, const Triad& triad) {
  const bool execute = (mode & triad.execute) != 0;
  if ((mode & triad.special) == 0) return execute ? 'x' : '-';
  return execute ? triad.special_with_execute : triad.special_alone;
}

}  // namespace

LongFormat::LongFormat(const Options& options, Writer& out)
    : options_(options), out_(out), start_(std::time(nullptr)) {}

void LongFormat::print(const Status& status) {
  out_.put(type_letter(status.mode));
  pmode(status.mode);
  out_.write_number(status.links, kLinksWidth);
  out_.put(' ');
  if (options_.show_owner) print_id(status.owner, user_name);
  if (options_.show_group) print_id(status.group, group_name);
  if (status.is_device()) {
    // Major, comma and minor take 3 + 1 + 3 = 7 places, as wide as a size.
    out_.write_number(major(status.device), kDeviceWidth);
    out_.put(',');
    out_.write_number(minor(status.device), kDeviceWidth);
  } else {
    out_.write_number(status.size, kSizeWidth);
  }
  print_date(status.time.tv_sec);
}

void LongFormat::pmode(mode_t mode) {
  for (const Triad& triad : kTriads) {
    out_.put((mode & triad.read) != 0 ? 'r' : '-');
    out_.put((mode & triad.write) != 0 ? 'w' : '-');
    out_.put(execute_letter(mode, triad));
  }
}

void LongFormat::print_id(id_t id, std::optional<std::string_view> (*name_of)(id_t)) {
  char digits[std::numeric_limits<id_t>::digits10 + 1];
  const std::optional<std::string_view> name = options_.nflg ? std::nullopt : name_of(id);
  // A name is cut to 8 places, so that a blank follows it, but a number is not cut. The text may
  // point into digits, which must therefore live until it is written.
  const std::string_view text =
      name ? cutname(*name, kIdWidth - 1)
           : std::string_view(digits, std::to_chars(digits, std::end(digits), id).ptr);
  out_.write(text);
  // The minimum keeps the unsigned subtraction from wrapping when a number is wider than the
  // column, as one of 10 digits is.
  out_.fill(kIdWidth - std::min(kIdWidth, display_width(text)));
}

void LongFormat::print_date(std::time_t time) {
  // At first last_time_ is empty and so differs from any time, which makes the first call format
  // its date.
  if (time != last_time_) {
    const bool recent = time >= start_ - kRecentPast && time <= start_ + kNearFuture;
    last_date_ =
        cftime(recent ? gettxt(":322", " %b %e %H:%M ") : gettxt(":321", " %b %e  %Y "), time);
    last_time_ = time;
  }
  out_.write(last_date_);
}

}  // namespace velmora::ls
