#include "pg/options.h"

#include "pg/status.h"

namespace velmora::pg {
namespace {

constexpr std::size_t kMaxPrompt = 253;
constexpr std::size_t kMaxPattern = 4095;

[[noreturn]] void USAGE() {
  fail_incorrect_usage(
      kCannotStart,
      ":390:Usage:\n\tpg [-number] [-p string] [-cefnrs] [+line] [+/pattern/] files\n");
}

std::string_view next_word(Arguments& words) {
  if (words.empty()) USAGE();
  return take_word(words);
}

LineNumber whole_number(std::string_view text) {
  const LineNumber number = take_count(text);
  if (!text.empty()) USAGE();
  return number;
}

// Makes a format of the text, in which only the first "%d" converts anything.
std::string setprompt(std::string_view text) {
  std::string format;
  bool numbered = false;
  while (!text.empty()) {
    const bool number = !numbered && text.starts_with("%d");
    const std::size_t length = number || text.starts_with("%%") ? 2 : 1;
    if (length == 1 && text.front() == '%') format += '%';
    format += text.substr(0, length);
    text.remove_prefix(length);
    numbered |= number;
  }
  if (format.size() > kMaxPrompt) fail(kCannotStart, ":392:Prompt too long\n");
  return format;
}

void take_letters(std::string_view letters, Arguments& rest, Options& options) {
  for (; !letters.empty(); letters.remove_prefix(1)) {
    switch (letters.front()) {
      case 'c': options.clropt = true; break;
      case 'e': options.eof_pause = false; break;
      case 'f': options.fflag = true; break;
      case 'n': options.nflag = true; break;
      case 'r': options.rmode = true; break;
      case 's': options.soflag = true; break;
      case 'p':
        options.promptstr = setprompt(letters.size() > 1 ? letters.substr(1) : next_word(rest));
        return;
      default: options.window = whole_number(letters); return;
    }
  }
}

void take_start(std::string_view text, Options& options) {
  if (text.starts_with('/')) {
    text.remove_prefix(1);
    options.initbuf = text.substr(0, text.find('/'));
    if (options.initbuf->size() > kMaxPattern) fail(kCannotStart, ":391:Pattern too long\n");
  } else {
    options.initline = std::max<LineNumber>(whole_number(text), 1);
    options.initbuf.reset();
  }
}

bool is_option(std::string_view word) {
  return word.starts_with('+') || (word.starts_with('-') && word != kStandardInput);
}

}  // namespace

Options parse_options(Arguments arguments) {
  Options options;
  while (!arguments.empty() && is_option(arguments.front())) {
    const std::string_view word = next_word(arguments);
    if (word.front() == '-') {
      take_letters(word.substr(1), arguments, options);
    } else {
      take_start(word.substr(1), options);
    }
  }
  for (const std::string_view name : arguments) {
    options.fnames.push_back(name.empty() ? kStandardInput : name);
  }
  if (options.fnames.empty()) options.fnames.push_back(kStandardInput);
  return options;
}

}  // namespace velmora::pg
