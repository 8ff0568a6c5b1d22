/*
 * Gathers converted bytes in one buffer and writes them in blocks of obs bytes. The first obc_
 * bytes are ready for output and the cbc_ bytes behind them form the open record; append extends
 * the record, and commit makes it ready. The direct layout bypasses the buffer and the byte map.
 * At the end, finish_record has to come before flush_output, which writes the ready bytes only.
 */
#include "filters/dd/converter.h"

#include <cstring>
#include <utility>

#include "platform/text.h"

namespace velmora::dd {
namespace {

Layout choose_layout(const Settings& settings) {
  const Conversion conversion = settings.conversion;
  if (settings.cbs != 0) {
    const bool to_lines = conversion == Conversion::Unblock || conversion == Conversion::Ascii;
    return to_lines ? Layout::Unblock : Layout::Block;
  }
  // The direct layout skips the byte map, so any change of bytes rules it out. Swapping does not,
  // as convert does it in place beforehand.
  const bool unchanged = conversion == Conversion::None && !settings.lcase && !settings.ucase;
  return settings.bs && unchanged ? Layout::Direct : Layout::Reblock;
}

// The last byte of an odd block has no partner, and stays where it is.
void swap_pairs(std::span<char> block) {
  for (std::size_t i = 1; i < block.size(); i += 2) std::swap(block[i - 1], block[i]);
}

}  // namespace

// The buffer just suffices: with obs 512 and cbs 80, at most 511 ready bytes, a full record of 80
// and its newline make 592.
Converter::Converter(const Settings& settings, Output& output, Statistics& statistics)
    : settings_(settings),
      output_(output),
      statistics_(statistics),
      layout_(choose_layout(settings)),
      map_(make_byte_map(settings)),
      buffer_(layout_ == Layout::Direct ? 1 : settings.obs + settings.cbs) {}

void Converter::convert(std::span<char> bytes) {
  if (settings_.swab) swap_pairs(bytes);
  const std::string_view input(bytes.data(), bytes.size());
  switch (layout_) {
    case Layout::Direct: return output_.write_block(input);
    case Layout::Reblock: return reblock(input);
    case Layout::Unblock: return unblock(input);
    case Layout::Block: return block(input);
  }
}

void Converter::finish_record() {
  if (cbc_ != 0) end_record();
}

void Converter::flush_output() { output_.write_block({buffer_.data(), std::exchange(obc_, 0)}); }

void Converter::reblock(std::string_view input) {
  while (!input.empty()) {
    append(take_bytes(input, settings_.obs - obc_));
    commit();
  }
}

void Converter::unblock(std::string_view input) {
  while (!input.empty()) {
    append(take_bytes(input, settings_.cbs - cbc_));
    if (cbc_ == settings_.cbs) end_record();
  }
}

void Converter::block(std::string_view input) {
  while (!input.empty()) {
    std::string_view line = take_bytes(input, input.find('\n'));
    const bool line_ends = !take_bytes(input, 1).empty();
    if (!skip_to_newline_) {
      append(take_bytes(line, settings_.cbs - cbc_));
      // With cbs 4, "abcdef" leaves "ef" over: the record ends as "abcd" and counts as truncated.
      // If no newline has come yet, the flag carries over to the next input block, whose bytes are
      // dropped up to the newline.
      skip_to_newline_ = !line.empty();
      if (skip_to_newline_) ++statistics_.truncated;
      if (skip_to_newline_ || line_ends) end_record();
    }
    if (line_ends) skip_to_newline_ = false;
  }
}

void Converter::append(std::string_view bytes) {
  char* next = buffer_.data() + obc_ + cbc_;
  for (const unsigned char byte : bytes) *next++ = static_cast<char>(map_[byte]);
  cbc_ += bytes.size();
}

void Converter::end_record() {
  char* const record = buffer_.data() + obc_;
  if (layout_ == Layout::Block) {
    // The padding does not pass through append, so the space is mapped here.
    std::memset(record + cbc_, map_[' '], settings_.cbs - cbc_);
    cbc_ = settings_.cbs;
  } else {
    while (cbc_ > 0 && record[cbc_ - 1] == ' ') --cbc_;
    // A record of nothing but spaces becomes an empty line.
    record[cbc_++] = '\n';
  }
  commit();
}

// Counts the appended bytes as ready, and writes every full block.
void Converter::commit() {
  obc_ += std::exchange(cbc_, 0);
  if (obc_ < settings_.obs) return;
  std::string_view ready(buffer_.data(), obc_);
  while (ready.size() >= settings_.obs) output_.write_block(take_bytes(ready, settings_.obs));
  // With obs 512, 500 ready bytes and a record of 81 make 581: one block goes out and 69 bytes
  // move to the front.
  std::memmove(buffer_.data(), ready.data(), ready.size());
  obc_ = ready.size();
}

}  // namespace velmora::dd
