// The temporary file that holds the text of the buffer.
//
// Lines are only ever added to it, each with a NUL after it and at a multiple of four bytes, so the
// place of a line names its text for as long as the buffer lasts. Memory holds the end of the file
// and a few pages of the rest.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/encryption.h"
#include "platform/temporary.h"

namespace velmora::ed {

// The place of a line in the file. It is never 0, and its lowest bit is free for the caller.
using LinePointer = std::uint32_t;

class TempFile {
 public:
  // Forgets all lines, and creates the file if there is none. Failing that, it is the first page to
  // be written that gives an error.
  void reset();

  // Has the file enciphered with a fresh key until the next reset, which must have just been made.
  [[nodiscard]] bool encipher();

  // Adds a text that holds no NUL.
  LinePointer putline(std::string_view text);

  // The view lasts until the next getline.
  std::string_view getline(LinePointer line);

  const std::string& tfname() const { return tfname_; }
  std::uint32_t size() const { return written_ + static_cast<std::uint32_t>(tail_.size()); }

 private:
  static constexpr std::uint32_t kPageSize = 4096;
  static constexpr std::size_t kCachedPages = 16;

  // The bytes of a page are taken only when it is first read, so that an editor that reads none
  // starts without touching them.
  struct Page {
    std::optional<std::uint32_t> start;
    std::uint64_t last_use = 0;
    std::unique_ptr<std::array<char, kPageSize>> bytes;
  };

  void create();
  void write_page();
  const Page& page_at(std::uint32_t start);
  std::string_view bytes_from(std::uint32_t place);
  void apply_key(std::uint32_t start, std::span<char> bytes);

  std::optional<TemporaryFile> tfile_;
  std::string tfname_;
  std::optional<CryptFilter> tperm_;
  std::uint32_t written_ = 0;  // a whole number of pages
  std::string tail_;           // what follows them
  std::array<Page, kCachedPages> pages_;
  Page* latest_ = pages_.data();
  std::string linebuf_;
};

}  // namespace velmora::ed
