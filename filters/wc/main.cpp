// wc: counts the lines, words and bytes of files.

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/writer.h"

namespace velmora::wc {
namespace {

constexpr int kTrouble = 2;
constexpr std::size_t kColumnWidth = 7;

struct Counts {
  std::uint64_t linect = 0;
  std::uint64_t wordct = 0;
  std::uint64_t charct = 0;
};

// In this order, a word begins exactly where a byte's class exceeds the last one that mattered.
enum class ByteClass : std::uint8_t { Neutral, Separator, Word };

using ByteClasses = std::array<ByteClass, 256>;

// Shared by the inputs of one run: columns holds the letters in the order to print them, and
// totals grows by the counts of each input.
struct Job {
  std::string_view columns;
  ByteClasses classes;
  Counts totals;
  Writer out = Writer::standard_output();
};

ByteClasses classify_bytes() {
  ByteClasses classes{};
  for (int byte = 0; byte < std::ssize(classes); ++byte) {
    if (std::isgraph(byte) != 0) classes[byte] = ByteClass::Word;
  }
  // Set after the loop, so these three are separators whatever isgraph says. A byte that is
  // neither, such as a control character, keeps the Neutral of the zeroed array.
  classes[' '] = classes['\t'] = classes['\n'] = ByteClass::Separator;
  return classes;
}

// The words that begin in a block; `state` carries over to the next one.
std::uint64_t count_words(std::string_view block, const ByteClasses& classes, ByteClass& state) {
  std::uint64_t words = 0;
  ByteClass last = state;
#pragma GCC unroll 4
  for (const unsigned char byte : block) {
    const ByteClass next = classes[byte];
    words += next > last;
    // A neutral byte leaves last alone, so it neither starts nor ends a word: in the bytes a,
    // \001, b, space, c only a and c exceed the Separator before them, which makes 2 words.
    last = next == ByteClass::Neutral ? last : next;
  }
  state = last;
  return words;
}

Counts count(const Job& job, BlockReader& in) {
  const bool words_wanted = job.columns.find('w') != std::string_view::npos;
  Counts counts;
  // As if a separator came first: Neutral would make a leading space count as a word, and Word
  // would miss a word at the very start.
  ByteClass state = ByteClass::Separator;
  for (std::string_view block; !(block = in.next()).empty();) {
    counts.charct += block.size();
    counts.linect += count_newlines(block);
    // Skipped unless asked for; wordct then stays 0, and with no w among the columns it is not
    // printed.
    if (words_wanted) counts.wordct += count_words(block, job.classes, state);
  }
  return counts;
}

std::uint64_t column(char letter, const Counts& counts) {
  switch (letter) {
    case 'l': return counts.linect;
    case 'w': return counts.wordct;
    case 'c': return counts.charct;
    default:
      pfmt(Severity::Error, ":1:Incorrect usage\n");
      fail_with_usage(kTrouble, ":552:Usage: wc [-clw] [name ...]\n");
  }
}

void wcp(std::string_view columns, const Counts& counts, Writer& out) {
  for (const char letter : columns) {
    out.write_number(column(letter, counts), kColumnWidth);
    out.put(' ');
  }
}

// Standard input has no name.
bool wc_input(Job& job, int fd, const char* name) {
  BlockReader in(fd);
  const Counts counts = count(job, in);
  // A false from finish does not hold back the line or the totals; it reaches the exit status
  // through the return value.
  const bool complete = in.finish(name != nullptr ? name : kStandardInputName);
  wcp(job.columns, counts, job.out);
  if (name != nullptr) {
    job.out.put(' ');
    job.out.write(name);
  }
  job.out.put('\n');

  job.totals.linect += counts.linect;
  job.totals.wordct += counts.wordct;
  job.totals.charct += counts.charct;
  return complete;
}

bool wc_file(Job& job, const char* name) {
  const Descriptor file = open_file(name, O_RDONLY);
  if (file) return wc_input(job, file.get(), name);
  pfmt(Severity::Error, ":92: cannot open %s\n", name, strerror(errno));
  return false;
}

int run(Arguments arguments) {
  // Only the first argument can hold options; a later -l is the name of a file.
  const bool has_option = !arguments.empty() && arguments[0][0] == '-';
  const Arguments files = arguments.subspan(has_option ? 1 : 0);
  Job job{.columns = has_option ? arguments[0] + 1 : "lwc", .classes = classify_bytes()};

  bool trouble = files.empty() && !wc_input(job, STDIN_FILENO, nullptr);
  for (const char* name : files) {
    if (!wc_file(job, name)) trouble = true;
  }
  if (files.size() > 1) {
    wcp(job.columns, job.totals, job.out);
    job.out.write(message_text(":551: total\n"));
  }
  // finish stands first in the condition, so it runs even after trouble.
  return job.out.finish() && !trouble ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::wc

int main(int argc, char** argv) {
  return velmora::run_command({.name = "wc", .catalog = "qvcore"}, argc, argv, velmora::wc::run);
}
