#include "ls/printer.h"

#include <algorithm>
#include <string>

#include "ls/width.h"
#include "platform/message.h"
#include "platform/text.h"

namespace velmora::ls {
namespace {

constexpr std::size_t kGap = 2;  // between two cells
constexpr std::size_t kInodeWidth = 6;
constexpr std::size_t kBlocksWidth = 4;

std::size_t digits_of(std::uint64_t number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

std::uint64_t blocks_of(const Entry& entry) {
  return static_cast<std::uint64_t>(entry.status->blocks);
}

std::string_view mark_of(mode_t mode, const Options& options) {
  if (S_ISDIR(mode)) return options.pflg || options.Fflg ? "/" : "";
  if (!options.Fflg) return "";
  if (S_ISLNK(mode)) return "@";
  return is_executable(mode) ? "*" : "";
}

}  // namespace

void Printer::title(std::string_view directory) {
  out_.put('\n');
  pprintf(directory);
  pprintf(gettxt(":325", ":"));
  new_line();
}

void Printer::pem(std::span<const Entry> entries, std::size_t filewidth,
                  std::optional<blkcnt_t> total) {
  measure_prefixes(entries);
  colwidth_ = kGap + filewidth;
  if (options_.pflg || options_.Fflg) ++colwidth_;
  if (options_.iflg) colwidth_ += inode_width_ + 1;
  if (options_.sflg) colwidth_ += blocks_width_ + 1;
  if (total) {
    const std::string line = message_text(":326:total %u", *total);
    // In a grid the total takes the first cell, and must leave room for a blank after it there.
    if (options_.layout == Layout::Down) colwidth_ = std::max(colwidth_, display_width(line) + 1);
    print(line);
  }
  if (options_.layout == Layout::Down) {
    print_down(entries, total ? 1 : 0);
  } else {
    for (const Entry& entry : entries) pentry(entry);
  }
  new_line();
}

// Six columns hold an inode number and four a block count, as long as they are that small. In a
// grid the widest of them sets the room for all, or it would push the cells after it out of their
// places.
void Printer::measure_prefixes(std::span<const Entry> entries) {
  inode_width_ = kInodeWidth;
  blocks_width_ = kBlocksWidth;
  if (options_.layout != Layout::Down && options_.layout != Layout::Across) return;
  for (const Entry& entry : entries) {
    if (options_.iflg) inode_width_ = std::max(inode_width_, digits_of(entry.inode));
    if (options_.sflg) blocks_width_ = std::max(blocks_width_, digits_of(blocks_of(entry)));
  }
}

void Printer::print_down(std::span<const Entry> entries, std::size_t cells_taken) {
  const std::size_t cells = cells_taken + entries.size();
  const std::size_t columns = std::max<std::size_t>(options_.num_cols / colwidth_, 1);
  const std::size_t rows = (cells + columns - 1) / columns;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t cell = row; cell < cells; cell += rows) {
      if (cell >= cells_taken) pentry(entries[cell - cells_taken]);
    }
    new_line();
  }
}

void Printer::pentry(const Entry& entry) {
  column();
  if (options_.iflg) print_prefix(entry.inode, inode_width_);
  if (options_.sflg) print_prefix(blocks_of(entry), blocks_width_);
  if (options_.lflg) long_format_.print(*entry.status);
  pprintf(entry.name);
  if (options_.lflg && entry.status->link_target) {
    print(" -> ");
    pprintf(*entry.status->link_target);
  } else if (const std::string_view mark = mark_of(entry.mode(), options_); !mark.empty()) {
    print(mark);
  }
}

// Goes to where the next entry begins.
void Printer::column() {
  if (!line_begun_) return;
  switch (options_.layout) {
    case Layout::Lines: return new_line();
    case Layout::Stream:
      print(",");
      return curcol_ + colwidth_ + kGap > options_.num_cols ? new_line() : print(" ");
    case Layout::Down:
    case Layout::Across: {
      const std::size_t next_cell = (curcol_ / colwidth_ + 1) * colwidth_;
      if (next_cell + colwidth_ > options_.num_cols) return new_line();
      out_.fill(next_cell - curcol_);
      curcol_ = next_cell;
    }
  }
}

void Printer::new_line() {
  if (line_begun_) out_.put('\n');
  line_begun_ = false;
  curcol_ = 0;
}

void Printer::print_prefix(std::uint64_t number, std::size_t width) {
  std::string text = std::to_string(number);
  if (options_.layout != Layout::Stream && text.size() < width) {
    text.insert(0, width - text.size(), ' ');
  }
  print(text += ' ');
}

// Prints a text from a file system, with what -b or -q make of the bytes that cannot be shown.
void Printer::pprintf(std::string_view text) {
  while (options_.quoting != Quoting::None) {
    const auto shown =
        static_cast<std::size_t>(std::ranges::find_if_not(text, is_shown) - text.begin());
    if (shown == text.size()) break;
    print(text.substr(0, shown));

    print(options_.quoting == Quoting::Octal ? octal_form(text[shown]) : "?");
    text.remove_prefix(shown + 1);
  }
  print(text);
}

void Printer::print(std::string_view text) {
  out_.write(text);
  line_begun_ = true;
  if (options_.layout != Layout::Lines) curcol_ += display_width(text);
}

}  // namespace velmora::ls
