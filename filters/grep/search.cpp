/*
 * Searches each input in batches of lines, running the matcher over a whole batch to find the next
 * matching line. The lines before a match and the match itself are handed on separately, and -v
 * decides which of the two kinds is selected. Lines not selected only move the position on;
 * selected ones are split up and printed, counted, or answered with the input's name. Position and
 * counts start afresh for each input, while the note that something was selected carries over to
 * the exit status.
 */
#include "filters/grep/search.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/descriptor.h"
#include "platform/message.h"
#include "platform/reader.h"

namespace velmora::grep {
namespace {

constexpr std::int64_t kBytesPerBlock = 512;

// Without a catalog gettxt gives back the default, so equality means that numbers can be written
// directly with the same result.
bool has_default_number_prefix() {
  constexpr std::string_view kDefault = "%ld:";
  return gettxt(":319", kDefault) == kDefault;
}

}  // namespace

Search::Search(const Options& options, Regex regex, Writer& out)
    : options_(options),
      regex_(std::move(regex)),
      out_(out),
      plain_numbers_((options.bflag || options.nflag) && has_default_number_prefix()) {}

bool Search::grep_file(const char* name) {
  const Descriptor file = open_file(name, O_RDONLY);
  if (file) return grep_input(file.get(), name, name);
  if (!options_.sflag) pfmt(Severity::Error, kCannotOpen, name, strerror(errno));
  return false;
}

bool Search::grep_standard_input() {
  return grep_input(STDIN_FILENO, "<stdin>", kStandardInputName);
}

bool Search::grep_input(int fd, std::string_view name, std::string_view name_in_messages) {
  Input input{.name = name, .prefix = options_.show_names ? message_text(":318:%s:", name) : ""};
  LineReader reader(fd);
  // A failed write ends the reading too, as nothing more could be printed.
  while (!input.done && out_.error() == 0) {
    const std::string_view lines = reader.next_lines();
    // No lines means either the end or a failed read; the reader's error tells them apart below.
    if (lines.empty()) break;
    grep_lines(input, lines);
  }

  // The count is printed even if it is 0 or the reading broke off.
  if (options_.cflag) {
    out_.write(input.prefix);
    out_.write_number(input.count);
    out_.put('\n');
  }
  if (reader.error() == 0) return true;
  // The -s option silences the message only; the result is still false.
  if (!options_.sflag) {
    pfmt(Severity::Error, kReadError, name_in_messages, strerror(reader.error()));
  }
  return false;
}

// The matcher goes over many lines at once, so those between two matches are never taken apart
// unless they are the ones to print.
void Search::grep_lines(Input& input, std::string_view lines) {
  // Folding keeps every byte in its place, so a position found in the folded copy is valid in the
  // original, which is what gets printed.
  const std::string_view subject = options_.iflag ? folder_.fold(lines) : lines;
  std::size_t position = 0;
  while (position < lines.size() && !input.done) {
    const auto match = regex_.find_line(subject.substr(position));
    if (!match) break;
    const auto start = static_cast<std::size_t>(match->data() - subject.data());
    // The match excludes the newline, and the extra 1 takes it in; substr stops at the end if
    // there is none. In "a\nfoo\nb\n" a match of foo starts at 2, the line is "foo\n", and the
    // search resumes at 6.
    const std::string_view line = lines.substr(start, match->size() + 1);
    take_lines(input, lines.substr(position, start - position), false);
    take_lines(input, line, true);
    position = start + line.size();
  }
  take_lines(input, lines.substr(position), false);
}

void Search::take_lines(Input& input, std::string_view lines, bool matched) {
  // Lines that are not selected are passed over in one step. Counting their newlines means a scan,
  // so it is done only under -n.
  if (matched == options_.vflag) {
    input.offset += std::ssize(lines);
    if (options_.nflag) input.line_number += std::ranges::count(lines, '\n');
    return;
  }
  while (!lines.empty() && !input.done) {
    // The minimum matters when no newline is left: npos + 1 would wrap to 0, and an empty line
    // would never shorten the rest.
    const std::string_view line = lines.substr(0, std::min(lines.find('\n'), lines.size()) + 1);
    lines.remove_prefix(line.size());
    input.offset += std::ssize(line);
    ++input.line_number;
    print_match(input, line);
  }
}

void Search::print_match(Input& input, std::string_view line) {
  selected_any_ = true;
  // With both -c and -l the count wins and no name is listed.
  if (options_.cflag) {
    ++input.count;
  } else if (options_.lflag) {
    out_.write_line(input.name);
    // One selected line is enough for the name, so this stops the search of the input and keeps
    // the name from being listed twice.
    input.done = true;
  } else {
    out_.write(input.prefix);
    // The offset already includes this line: one that fills bytes 500 to 519 leaves it at 520,
    // which prints as block 1.
    if (options_.bflag) print_number(input.offset / kBytesPerBlock);
    if (options_.nflag) print_number(input.line_number);
    out_.write(line);
  }
}

void Search::print_number(std::int64_t number) {
  // Formatting would cost several times as much as all the rest of the work on a line.
  if (plain_numbers_) {
    out_.write_number(number);
    out_.put(':');
  } else {
    out_.write(message_text(":319:%ld:", number));
  }
}

}  // namespace velmora::grep
