// tr: copies standard input to standard output, translating, deleting or squeezing characters.

#include <unistd.h>

#include <utility>

#include "filters/tr/copy.h"
#include "filters/tr/operand.h"
#include "platform/command.h"

namespace velmora::tr {
namespace {

constexpr int kTrouble = 1;

// A missing string is an empty one.
Ranges string_operand(Arguments strings, std::size_t index, const Alphabet& alphabet) {
  std::optional<Ranges> ranges =
      parse_string(index < strings.size() ? strings[index] : "", alphabet);
  if (!ranges) fail(kTrouble, ":587:Bad string\n");
  return std::move(*ranges);
}

Translation parse_command_line(Arguments arguments, const Alphabet& alphabet) {
  const std::string_view first = arguments.empty() ? "" : arguments[0];
  // Only the first word can hold options, and letters other than c, d and s are passed over. A
  // lone minus leaves no letters, and so stays the first string.
  const std::string_view letters = first.starts_with('-') ? first.substr(1) : "";
  const auto given = [&](char letter) { return letters.find(letter) != std::string_view::npos; };
  const Arguments strings = arguments.subspan(letters.empty() ? 0 : 1);

  Ranges s1 = string_operand(strings, 0, alphabet);
  // Only the first string is complemented, before the translation is built from it.
  return {.s1 = given('c') ? complement(std::move(s1), alphabet) : std::move(s1),
          .s2 = string_operand(strings, 1, alphabet),
          .dflag = given('d'),
          .sflag = given('s')};
}

int run(Arguments arguments) {
  // One alphabet serves both the strings and the input, so that their codes agree.
  const Alphabet alphabet;
  const Translation translation = parse_command_line(arguments, alphabet);
  BlockReader in(STDIN_FILENO);
  Writer out = Writer::standard_output();
  // Single bytes need only a table lookup, done in place; an EUC character may straddle two blocks
  // and has to be decoded.
  if (alphabet.multibyte()) {
    mtr(translation, alphabet, in, out);
  } else {
    copy_bytes(translation, in, out);
  }
  const bool all_read = in.finish(kStandardInputName);
  // The output comes first in the test, so it is finished even when the input could not all be
  // read.
  return out.finish() && all_read ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::tr

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "tr", .failure = tr::kTrouble}, argc, argv, tr::run);
}
