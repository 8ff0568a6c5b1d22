/*
 * Opens the streams of sort and turns a failed or odd read or write into a message. Input::rline
 * calls report just for a missing, unterminated or overlong line, so an ordinary line skips these
 * tests. Fatal cases go through term, which lets a noted signal end the command before it prints;
 * a missing newline is warned about and the line is still used.
 */
#include "sort/streams.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace velmora::sort {
namespace {

// The buffers of all the inputs of a merge should stay in the cache together.
constexpr std::size_t kReadSize = std::size_t{32} * 1024;

// A failure that a signal brought about is not worth a message.
[[noreturn]] void term(std::string_view reference, const auto&... values) {
  heed_signals();
  fail(kTrouble, reference, values...);
}

Descriptor open_input(const char* name) {
  // The empty descriptor makes the constructor read STDIN_FILENO, and report choose the wording
  // without a name.
  if (name == kStandardInput) return {};
  heed_signals();
  Descriptor file = open_interruptibly(name, O_RDONLY);
  if (!file) term(kCannotOpen, name, strerror(errno));
  return file;
}

}  // namespace

// Members are initialized in the order of their declaration, so file_ is open before reader_ asks
// for its descriptor.
Input::Input(const char* name, Phase phase, std::ptrdiff_t longest)
    : name_(name),
      phase_(phase),
      longest_(longest),
      file_(open_input(name)),
      reader_(file_ ? file_.get() : STDIN_FILENO, kReadSize) {
  reader_.stop_at_signals();
  // A negative limit would become a huge size_t, so it is raised to 0.
  reader_.give_up_beyond(static_cast<std::size_t>(std::max<std::ptrdiff_t>(longest, 0)));
}

void Input::report(std::optional<std::string_view> line) const {
  // A missing line alone does not tell the end from a failure, so the error is asked for first.
  if (const int error = reader_.error()) {
    if (file_) term(kReadError, name_, strerror(error));
    term(":578:Read error on stdin: %s\n", strerror(error));
  }
  if (!line) return;
  if (std::ssize(*line) > longest_) {
    term(phase_ == Phase::Sorting ? ":575:Record too large\n" : kLineTooLong);
  }
  if (phase_ == Phase::Sorting && file_) {
    pfmt(Severity::Warning, ":574:Missing NEWLINE added at end of input file %s\n", name_);
  } else {
    pfmt(Severity::Warning, ":566:Missing NEWLINE added at end of file\n");
  }
}

void Output::wterror(Phase phase) const {
  term(phase == Phase::Sorting ? ":579:Write error while sorting: %s\n"
                               : ":580:Write error while merging: %s\n",
       strerror(writer_.error()));
}

Output oldfile(const char* outfil) {
  if (outfil == nullptr) return Output(Writer::standard_output());
  heed_signals();
  Descriptor file = open_interruptibly(outfil, O_WRONLY | O_CREAT | O_TRUNC);
  if (!file) term(kCannotCreate, outfil, strerror(errno));
  return Output(Writer(std::move(file)));
}

}  // namespace velmora::sort
