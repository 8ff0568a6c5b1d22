/*
 * Cuts the bytes of a descriptor into records without copying them. `pending_` is the part of the
 * buffer not yet handed out: records are taken from its front, and refill moves what is left to
 * the start of the buffer and reads more behind it. That move is why a record's view does not
 * outlast the next call.
 */
#include "awk/io/record_reader.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "awk/data/record.h"
#include "awk/fatal.h"
#include "awk/text.h"
#include "platform/interrupt.h"

namespace velmora::awk {

// take_through stops refilling at kMaxRecord + 2 bytes at the latest, so refill has room left in
// either block. With none it would ask for 0 bytes and take the answer for the end of input.
static_assert(RecordReader::kStreamBlock > kMaxRecord + 2, "a record and its end must fit");

// Gives up, with what there is, once that is more than any record.
std::optional<std::string_view> RecordReader::take_through(auto terminator, std::size_t length) {
  do {
    // The search starts over from the front after each refill, so a "\n\n" split between two reads
    // is found.
    if (const std::size_t end = pending_.find(terminator); end != std::string_view::npos) {
      const std::string_view record = pending_.substr(0, end);
      pending_.remove_prefix(end + length);
      return record;
    }
  } while (pending_.size() < kMaxRecord + length && refill());
  // Input that ends with a terminator yields no empty record after it.
  if (pending_.empty()) return std::nullopt;
  return std::exchange(pending_, {});
}

std::optional<std::string_view> RecordReader::take_paragraph() {
  for (;;) {
    // If there is nothing but newlines, the search gives npos, and min cuts that down to the whole
    // of `pending_`.
    pending_.remove_prefix(std::min(pending_.find_first_not_of('\n'), pending_.size()));
    if (!pending_.empty()) break;
    if (!refill()) return std::nullopt;
  }
  std::optional<std::string_view> record = take_through("\n\n", 2);
  // The last paragraph may end with a single newline: "a\nb\n" at the end of input gives "a\nb".
  if (record->ends_with('\n')) record->remove_suffix(1);
  return record;
}

std::optional<std::string_view> RecordReader::readrec(std::string_view rs) {
  std::optional<std::string_view> record = rs.empty() ? take_paragraph() : take_through(rs[0], 1);
  if (record) {
    // Measured before the cut at a NUL, which could make an overlong record look short.
    const bool too_long = record->size() > kMaxRecord;
    record = before_nul(*record);
    if (too_long) fatal(":12:Input record `%.20s...' too long", *record);
  }
  trace("readrec saw <%s>, returns %d\n", record.value_or(""), record ? 1 : 0);
  return record;
}

// The end of input is not remembered: a terminal or a growing file may have more later.
bool RecordReader::refill() {
  if (error_ != 0) return false;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(block_);
  const std::size_t kept = pending_.size();
  std::char_traits<char>::move(buffer_.get(), pending_.data(), kept);
  pending_ = {buffer_.get(), kept};

  const ssize_t count = read_interruptibly(fd_, {buffer_.get() + kept, block_ - kept});
  // Saved first, since check_signals may change errno. It comes before the result is judged, so a
  // read broken off by the signal is fatal and not taken for a read error.
  const int error = errno;
  check_signals();
  if (count < 0) error_ = error;
  if (count <= 0) return false;
  pending_ = {buffer_.get(), kept + count};
  return true;
}

}  // namespace velmora::awk
