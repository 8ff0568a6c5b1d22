// One process-accounting record for each script, appended to the file that SHACCT names.
// Every failure means no record, and no message.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::sh {

void acct_start(std::string_view script);

// In a child, which must not write its parent's record.
void acct_clear();

// Writes the record, if one was started, and only once.
void acct_write();

// A count as 13 bits of mantissa under 3 of exponent, to base 8.
std::uint16_t acct_encode(std::uint64_t count);

}  // namespace velmora::sh
