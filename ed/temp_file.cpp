/*
 * Appends text to a tail in memory and moves full pages from its front to a temporary file,
 * enciphered if there is a key. The border is written_: a place below it is read through a small
 * cache of deciphered pages, any other straight from the tail. A reset has to come before the
 * first line, since it creates the file and sets the first place.
 */
#include "ed/temp_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "ed/errors.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;
constexpr std::size_t kAlignment = 4;
constexpr std::string_view kDefaultPrefix = "/tmp/ea";

}  // namespace

void TempFile::reset() {
  // Old text must not stay behind in the clear once the buffer has a key.
  if (!tfile_ || ftruncate(tfile_->file.get(), 0) != 0) create();
  tperm_.reset();
  written_ = 0;
  // The filler puts the first line at 4, so that no line is at 0.
  tail_.assign(kAlignment, '\0');
  // A page kept from the old text would otherwise pass for the new page at the same place.
  for (Page& page : pages_) page.start.reset();
}

void TempFile::create() {
  tfile_.reset();
  if (const char* directory = std::getenv("TMPDIR"); directory != nullptr && *directory != '\0') {
    tfile_ = create_temporary(std::string(directory) + "/ea");
  }
  if (!tfile_) tfile_ = create_temporary(kDefaultPrefix);
  // mkfunny in ed/write.cpp borrows the end of this name, so there is one even without a file.
  tfname_ = tfile_ ? tfile_->name.path() : random_name(kDefaultPrefix);
  if (tfile_) fchmod(tfile_->file.get(), kPrivateMode);  // whatever the creation mask
}

bool TempFile::encipher() {
  if (!tperm_.emplace().makekey()) tperm_.reset();
  return tperm_.has_value();
}

LinePointer TempFile::putline(std::string_view text) {
  const LinePointer line = size();
  if (line + text.size() >= kMaxFileSize) error(Error::TempFileTooBig);
  if (tail_.size() >= kPageSize) write_page();
  // At least one NUL follows the text: abc gets one, abcd gets four.
  tail_.append(text).append(kAlignment - text.size() % kAlignment, '\0');
  return line;
}

std::string_view TempFile::getline(LinePointer line) {
  linebuf_.clear();
  for (;;) {
    const std::string_view bytes = bytes_from(line);
    const std::string_view piece = bytes.substr(0, bytes.find('\0'));
    linebuf_ += piece;
    // Without a NUL the line runs on: 10 bytes at 4092 give 4 here and 6 from 4096.
    if (piece.size() < bytes.size()) return linebuf_;
    line += static_cast<std::uint32_t>(piece.size());
  }
}

void TempFile::write_page() {
  std::array<char, kPageSize> bytes;
  // The copy is enciphered, not the tail, which stays readable and complete if the write fails.
  tail_.copy(bytes.data(), kPageSize);
  apply_key(written_, bytes);
  if (!tfile_ || !write_all_at(tfile_->file.get(), {bytes.data(), kPageSize}, written_)) {
    error(Error::TempFileFailed);
  }
  tail_.erase(0, kPageSize);
  written_ += kPageSize;
}

// The bytes from a place to the end of its page.
std::string_view TempFile::bytes_from(std::uint32_t place) {
  if (place >= written_) return std::string_view(tail_).substr(place - written_);
  const std::uint32_t offset = place % kPageSize;
  return {&(*page_at(place - offset).bytes)[offset], kPageSize - offset};
}

const TempFile::Page& TempFile::page_at(std::uint32_t start) {
  if (latest_->start == start) return *latest_;
  auto page = std::ranges::find(pages_, start, &Page::start);
  if (page == pages_.end()) {
    page = std::ranges::min_element(pages_, {}, &Page::last_use);
    // If the read fails, the slot must not still claim its old page.
    page->start.reset();
    if (!page->bytes) page->bytes = std::make_unique_for_overwrite<std::array<char, kPageSize>>();
    if (read_fully_at(tfile_->file.get(), *page->bytes, start) != kPageSize) {
      error(Error::TempFileFailed);
    }
    apply_key(start, *page->bytes);
    page->start = start;
  }
  page->last_use = latest_->last_use + 1;
  latest_ = &*page;
  return *latest_;
}

void TempFile::apply_key(std::uint32_t start, std::span<char> bytes) {
  if (tperm_ && !tperm_->run_crypt(start, bytes)) error(Error::EncryptionFailed);
}

}  // namespace velmora::ed
