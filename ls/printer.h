// Laying entries out on lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ls/entry.h"
#include "ls/long_format.h"
#include "ls/options.h"
#include "platform/writer.h"

namespace velmora::ls {

// Each call begins and ends at the start of a line.
class Printer {
 public:
  Printer(const Options& options, Writer& out)
      : options_(options), out_(out), long_format_(options, out) {}

  // An empty line, and the directory's name on the next.
  void title(std::string_view directory);

  // Prints the entries, in cells made for names of `filewidth` columns. A total of blocks goes
  // before them, and takes a cell as an entry does.
  void pem(std::span<const Entry> entries, std::size_t filewidth,
           std::optional<blkcnt_t> total = std::nullopt);

 private:
  void measure_prefixes(std::span<const Entry> entries);
  void print_down(std::span<const Entry> entries, std::size_t cells_taken);
  void pentry(const Entry& entry);
  void column();
  void new_line();
  void print_prefix(std::uint64_t number, std::size_t width);
  void pprintf(std::string_view text);
  void print(std::string_view text);

  const Options& options_;
  Writer& out_;
  LongFormat long_format_;
  std::size_t colwidth_ = 0;
  // The room for the inode number and the block count in front of a name.
  std::size_t inode_width_ = 0;
  std::size_t blocks_width_ = 0;
  std::size_t curcol_ = 0;   // not kept in the long format, which has no use for it
  bool line_begun_ = false;  // curcol_ cannot tell: a name may take no column at all
};

}  // namespace velmora::ls
