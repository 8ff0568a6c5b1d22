// The characters that tr works on: those of an EUC locale, and bytes in any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/writer.h"

namespace velmora::tr {

// A process code. That of a single byte is the byte; an EUC character has the number of its code
// set on top, and below it seven bits of each byte after the single shift, the first one highest.
using Code = std::uint32_t;

// Codes that follow one another, or one code several times over.
struct Range {
  Code start = 0;
  Code length = 0;  // the last code less the first
  std::uint64_t repeat = 1;

  bool holds(Code code) const { return code - start <= length; }
  std::uint64_t size() const { return length + repeat; }
};

using Ranges = std::vector<Range>;

struct Decoded {
  Code code = 0;
  std::size_t length = 1;
  bool truncated = false;  // a stray byte only because the text ended: more may complete it
};

// A byte that begins no whole EUC character is taken as a character of a code set of its own, so
// that damaged text comes through as it is.
class Alphabet {
 public:
  Alphabet();  // of the locale in force

  bool multibyte() const { return multibyte_; }

  // The character at the start of `text`, which must not be empty.
  Decoded decode(std::string_view text) const;

  void encode(Code code, Writer& out) const;

  static bool same_code_set(Code first, Code second);

  // Every character but NUL, in the order that a complement follows.
  Ranges characters() const;

 private:
  static constexpr std::size_t kCodeSets = 5;

  bool multibyte_;
  std::array<std::size_t, kCodeSets> width_{};  // in bytes, without the single shift
};

}  // namespace velmora::tr
