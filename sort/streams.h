// The files that sort reads and writes. Any failure is reported and ends the command; a noted
// signal ends it without a word, at the next open, read or write.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/descriptor.h"
#include "platform/interrupt.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "sort/options.h"

namespace velmora::sort {

inline void heed_signals() {
  if (signal_noted()) throw Exit{kTrouble};
}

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
  explicit Output(Writer writer) : writer_(std::move(writer)) { writer_.stop_at_signals(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // A reader that has stopped reading must not hold up the end after a signal.
  ~Output() {
    if (signal_noted()) writer_.discard();
  }

  void wline(std::string_view line) {
    heed_signals();
    writer_.write_line(line);
    if (writer_.error() != 0) wterror(Phase::Sorting);
  }

  void close(Phase phase) {
    heed_signals();
    if (!writer_.close()) wterror(phase);
  }

 private:
  [[noreturn]] void wterror(Phase phase) const;

  Writer writer_;
};

// Opens the final output: the file, emptied, or standard output if `outfil` is null.
Output oldfile(const char* outfil);

}  // namespace velmora::sort
