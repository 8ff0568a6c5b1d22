// Expands any text, up to its first NUL, as the words of a command, as both sides of a case and as
// the body of a here-document. A command substitution gives its own text back, and runs nothing.

#include "sh/expand.h"
#include "sh/glob.h"
#include "sh/text.h"
#include "tests/sh/fuzzing.h"

using namespace velmora::sh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz(data, size, [](std::string_view text) {
    const std::string_view word = text.substr(0, text.find('\0'));  // input never holds one
    shell_flags.no_glob = std::ranges::count(word, '/') > 1;        // or whole disks are searched
    expand_args({&word, 1});
    case_matches(expand_trimmed(word), expand_string(word));
    expand_heredoc(word);
  });
}
