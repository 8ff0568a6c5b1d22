#include "sh/options.h"

#include <algorithm>
#include <array>

#include "platform/text.h"
#include "sh/diagnostics.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

struct Option {
  char letter;
  bool ShellFlags::*flag;
};

// In the order of $-.
constexpr Option kOptions[] = {
    {'x', &ShellFlags::trace},          {'n', &ShellFlags::no_execute},
    {'v', &ShellFlags::verbose},        {'t', &ShellFlags::one_command},
    {'s', &ShellFlags::standard_input}, {'i', &ShellFlags::interactive},
    {'e', &ShellFlags::errexit},        {'r', &ShellFlags::restricted},
    {'k', &ShellFlags::keywords},       {'u', &ShellFlags::no_unset},
    {'h', &ShellFlags::hash_functions}, {'f', &ShellFlags::no_glob},
    {'a', &ShellFlags::export_all},     {'m', &ShellFlags::monitor},
    {'p', &ShellFlags::privileged},     {'I', &ShellFlags::resource_usage},
    {'E', &ShellFlags::ignore_eof},     {'J', &ShellFlags::monitor},
    {'T', &ShellFlags::tilde},          {'B', &ShellFlags::plain_echo},
};

constexpr std::string_view kOnlyAtStart = "sicrp";

constinit std::array<char, std::size(kOptions) + 1> flag_letters{};  // s may be there twice
constinit std::size_t flag_count = 0;

bool* flag_of(char letter) {
  const Option* const option = std::ranges::find(kOptions, letter, &Option::letter);
  return option != std::end(kOptions) ? &(shell_flags.*option->flag) : nullptr;
}

void rebuild_flag_string() {
  flag_count = 0;
  for (const Option& option : kOptions) {
    if (shell_flags.*option.flag) flag_letters[flag_count++] = option.letter;
  }
}

Arguments turn_on(std::string_view word, Arguments rest, const char** command_string) {
  const bool at_start = command_string != nullptr;
  if (word == "-") shell_flags.trace = shell_flags.verbose = false;
  for (const char letter : word.substr(1)) {
    bool* const flag = flag_of(letter);
    if (flag != nullptr && (at_start || !is_one_of(letter, kOnlyAtStart))) {
      *flag = true;
    } else if (letter == 'c' && at_start && *command_string == nullptr && !rest.empty()) {
      *command_string = rest.front();
      rest = rest.subspan(1);
    } else {
      rebuild_flag_string();
      fatal_error(at_start ? kShell : "set", word, kBadOptions);
    }
  }
  return rest;
}

void turn_off(std::string_view letters) {
  for (const char letter : letters) {
    bool* const flag = flag_of(letter);
    if (flag != nullptr && !is_one_of(letter, kOnlyAtStart)) *flag = false;
  }
}

}  // namespace

Arguments parse_flag_args(Arguments words, const char** command_string) {
  const std::string_view word = words.empty() ? "" : words.front();
  if (word.starts_with("--")) return words.subspan(1);
  if (word.starts_with('-')) {
    words = turn_on(word, words.subspan(1), command_string);
  } else if (word.starts_with('+')) {
    turn_off(word.substr(1));
    words = words.subspan(1);
  }
  rebuild_flag_string();
  return words;
}

void imply_option(char letter) {
  *flag_of(letter) = true;
  flag_letters[flag_count++] = letter;
}

void clear_flags() {
  shell_flags = {};
  flag_count = 0;
}

std::string_view flag_string() { return {flag_letters.data(), flag_count}; }

}  // namespace velmora::sh
