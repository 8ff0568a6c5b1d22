/*
 * Keeps the accounting record of the running script in static storage between its start and its
 * end. acct_start fills in what is known at once and sets a flag; acct_write adds the times and
 * appends the record only if that flag is set. A forked child inherits both, hence acct_clear.
 */
#include "sh/accounting.h"

#include <sys/times.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <tuple>
#include <utility>

#include "platform/big_endian.h"
#include "platform/descriptor.h"
#include "platform/record.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

struct acctrec {
  std::array<char, 4> flag_and_status{};
  BigEndian<std::uint32_t> user;
  BigEndian<std::uint32_t> group;
  BigEndian<std::uint32_t> terminal;
  BigEndian<std::uint32_t> begin_time;
  BigEndian<std::uint16_t> user_time;
  BigEndian<std::uint16_t> system_time;
  BigEndian<std::uint16_t> elapsed_time;
  BigEndian<std::uint16_t> memory;
  BigEndian<std::uint16_t> characters;
  BigEndian<std::uint16_t> blocks;
  std::array<char, 8> command{};
};

// The struct is written out as raw bytes, so its layout is the file format: 4 + 4 * 4 + 6 * 2 + 8,
// without padding.
static_assert(sizeof(acctrec) == 40);

constinit acctrec record;
constinit bool acct_started = false;
constinit clock_t acct_start_ticks = 0;

std::uint16_t encode_ticks(clock_t ticks) { return acct_encode(static_cast<std::uint64_t>(ticks)); }

}  // namespace

void acct_start(std::string_view script) {
  if (special_text(Special::Shacct).empty()) return;
  tms ignored{};
  // The result of times counts from an arbitrary point; it has meaning only when subtracted from a
  // later one.
  acct_start_ticks = times(&ignored);
  record = {.user = getuid(),
            .group = getgid(),
            .begin_time = static_cast<std::uint32_t>(std::time(nullptr))};
  // Takes at most 8 bytes. A shorter name is padded with the zeros just set, and one of 8 has no
  // terminator.
  path_tail(script).copy(record.command.data(), record.command.size());
  acct_started = true;
}

void acct_clear() { acct_started = false; }

void acct_write() {
  if (!std::exchange(acct_started, false)) return;
  tms used{};
  record.elapsed_time = encode_ticks(times(&used) - acct_start_ticks);
  record.user_time = encode_ticks(used.tms_utime + used.tms_cutime);
  record.system_time = encode_ticks(used.tms_stime + used.tms_cstime);
  const Descriptor file =
      open_file(special_text(Special::Shacct).data(), O_WRONLY | O_APPEND | O_CREAT);
  if (file) std::ignore = write_all(file.get(), bytes_of(std::span(&record, 1)));
}

std::uint16_t acct_encode(std::uint64_t count) {
  constexpr std::uint64_t kMantissaLimit = 1 << 13;
  constexpr std::uint64_t kBase = 8;
  std::uint64_t exponent = 0;
  bool round_up = false;
  for (; count >= kMantissaLimit; ++exponent) {
    round_up = count % kBase >= kBase / 2;
    count /= kBase;
  }
  // Only the last digit dropped decides the rounding, and rounding may carry into the exponent.
  // 65535 becomes 8191 with exponent 1, rounds up to 8192, and so ends as 1024 with exponent 2.
  if (round_up && ++count == kMantissaLimit) {
    count /= kBase;
    ++exponent;
  }
  return static_cast<std::uint16_t>(exponent * kMantissaLimit + count);
}

}  // namespace velmora::sh
