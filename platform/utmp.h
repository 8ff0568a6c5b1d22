// The login-accounting files under the root: the utmp data base, and its history in wtmp.
//
// A file that cannot be opened is passed over. A function gives false, with errno set, only when it
// has opened its file and then lost the record.
#pragma once

#include <cstdint>
#include <span>

#include "platform/big_endian.h"
#include "platform/record.h"

namespace velmora {

constexpr std::int16_t kOldTime = 3;
constexpr std::int16_t kNewTime = 4;

struct utmprec {
  FixedText<8> user;
  FixedText<4> id;
  FixedText<12> line;
  BigEndian<std::int16_t> pid;
  BigEndian<std::int16_t> type;
  BigEndian<std::int16_t> termination;
  BigEndian<std::int16_t> exit;
  BigEndian<std::int32_t> time;
};
static_assert(sizeof(utmprec) == 36);

// Puts a record of the clock in the place of the earlier one of its type, or else at the end.
[[nodiscard]] bool pututline(const utmprec& record);

// Appends the records in one piece. Where there is no wtmp, none is made: that turns it off.
[[nodiscard]] bool append_wtmp(std::span<const utmprec> records);

}  // namespace velmora
