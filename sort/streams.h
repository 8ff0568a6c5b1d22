// The files that sort reads and writes. Any failure is reported and ends the command.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/reader.h"
#include "platform/writer.h"

namespace velmora::sort {

// The messages about input differ between the two.
enum class Phase { Sorting, Merging };

class Input {
 public:
  // `name` is "-" for standard input, and must outlast this. A line may have `longest` bytes
  // before its newline.
  Input(const char* name, Phase phase, std::ptrdiff_t longest);

  // The next line, without its newline, until the next call; nothing at the end.
  std::optional<std::string_view> rline() {
    const std::optional<std::string_view> line = reader_.next();
    if (!line || reader_.unterminated() || std::ssize(*line) > longest_) [[unlikely]] {
      report(line);
    }
    return line;
  }

 private:
  void report(std::optional<std::string_view> line) const;

  const char* name_;
  Phase phase_;
  std::ptrdiff_t longest_;
  Descriptor file_;  // none for standard input
  LineReader reader_;
};

class Output {
 public:
  explicit Output(Writer writer) : writer_(std::move(writer)) {}

  void wline(std::string_view line) {
    writer_.write_line(line);
    if (writer_.error() != 0) wterror(Phase::Sorting);
  }

  void close(Phase phase) {
    if (!writer_.close()) wterror(phase);
  }

 private:
  [[noreturn]] void wterror(Phase phase) const;

  Writer writer_;
};

// Opens the final output: the file, emptied, or standard output if `outfil` is null.
Output oldfile(const char* outfil);

}  // namespace velmora::sort
