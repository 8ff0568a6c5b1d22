/*
 * Expands words into the growing item of the word stack. Expander reads a word once from left to
 * right; a nested ${...} calls copy_to_close again, so its text lands in the same item and shares
 * the quoting state. Quoting is recorded by a backslash before each quoted character, which lets
 * split_fields and pattern matching tell literal characters from active ones. The marks are
 * stripped only after those steps. In a here-document no marks are added, as nothing is split or
 * matched there.
 */
#include "sh/expand.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/charset.h"
#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/evaluate.h"
#include "sh/exit.h"
#include "sh/fields.h"
#include "sh/options.h"
#include "sh/positional.h"
#include "sh/state.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

constexpr char kEndOfWord = '\0';
// A quoted NUL: the mark keeps the field from being empty or taken for a break, and once stripped
// it reads as an empty C string. The length is given because the literal would otherwise end at
// the NUL.
constexpr std::string_view kEmptyQuoted{"\\\0", 2};

[[noreturn]] void bad_substitution() { fatal_message(kShell, {":492", "Bad substitution"}); }

enum class Purpose {
  Text,
  Fields,    // "$@" gives one for each parameter
  Document,  // double quotes are ordinary, and no quote marks are added
};

// What a dollar sign names.
struct Parameter {
  std::string_view name;
  // Without a value the parameter is unset, which differs from an empty one.
  std::optional<std::string_view> value;  // of $* and $@, the first of them
  // Null for special and positional parameters, which ${name=word} therefore cannot assign.
  VarNode* variable = nullptr;

  bool is_list() const { return name == "*" || name == "@"; }
};

// Copies one word onto the growing item of the word stack, expanding it on the way.
class Expander {
 public:
  Expander(std::string_view word, Purpose purpose) : rest_(word), purpose_(purpose) {}

  std::span<char> expand_word() && {
    copy_to_close(kEndOfWord);
    // An empty pair of quotes still gives an argument. "$@$@" without parameters gives none: the
    // pair counts 1, and the first $@ takes it back to 0.
    if (quoted_seen_ != 0 && stack_item().empty()) stack_append(kEmptyQuoted);
    return stack_commit();
  }

  std::span<char> expand_document() && {
    while (!rest_.empty()) {
      const char c = take();
      if (c == kQuoteMark && is_one_of(peek(), "\\$`")) {
        stack_push(take());
      } else if (!substitute(c)) {
        stack_push(c);
      }
    }
    return stack_commit();
  }

 private:
  char peek() const { return rest_.empty() ? kEndOfWord : rest_.front(); }

  // At the end this gives NUL again and again without moving, so each loop must test for it.
  char take() {
    const char c = peek();
    rest_.remove_prefix(rest_.empty() ? 0 : 1);
    return c;
  }

  bool take_if(char wanted) { return peek() == wanted && take() == wanted; }

  std::string_view take_character() {
    return rest_.empty() ? rest_ : velmora::take_character(rest_);
  }

  void copy_to_close(char end) {
    const bool quoted_at_start = in_double_quotes_;
    for (;;) {
      const char c = peek();
      if (c == kEndOfWord && end != kEndOfWord) bad_substitution();
      // The closing character counts only in the quoting state of the start: in ${x-"}"} the first
      // brace is quoted and is copied, the second closes.
      if (c == kEndOfWord || (c == end && in_double_quotes_ == quoted_at_start)) break;
      if (is_special_in_quotes(c)) {
        copy_special(take());
      } else if (in_double_quotes_) {
        insert(take_character());
      } else {
        stack_push(take());
      }
    }
    take();
  }

  void copy_special(char c) {
    if (substitute(c)) return;
    if (c == '"' && purpose_ != Purpose::Document) {
      in_double_quotes_ = !in_double_quotes_;
      if (in_double_quotes_) ++quoted_seen_;
      list_in_quotes_ = false;
    } else if (c == kQuoteMark && (!in_double_quotes_ || is_special_in_quotes(peek()))) {
      stack_push(kQuoteMark);
      stack_push(take());
    } else {
      insert({&c, 1});
      // The character after a backslash may be a brace, which then closes nothing.
      if (c == kQuoteMark) insert(take_character());
    }
  }

  // Passes over a word that is not needed without expanding it, so that its commands do not run
  // and its assignments are not made. Quotes and inner braces are followed by recursion, since a
  // closing brace inside them does not count.
  void skip_to_close(char end) {
    check_depth();
    for (char c = 0; (c = take()) != end;) {
      if (c == kEndOfWord) bad_substitution();
      if (c == kQuoteMark) {
        take();
      } else if (end != '`' && (c == '"' || c == '`')) {
        skip_to_close(c);
      } else if (end != '`' && c == '$' && take_if('{')) {
        skip_to_close('}');
      }
    }
  }

  // Adds the result of a substitution, which is never expanded again.
  void insert(std::string_view text) const {
    const bool needs_marks = in_double_quotes_ || is_one_of(kQuoteMark, text);
    if (purpose_ == Purpose::Document || !needs_marks) return stack_append(text);
    while (!text.empty()) {
      const std::size_t length = in_double_quotes_ ? decode(text).length : 1;
      if (in_double_quotes_ || text.front() == kQuoteMark) stack_push(kQuoteMark);
      for (const char byte : text.substr(0, length)) stack_push(byte);
      text.remove_prefix(length);
    }
  }

  // Performs the substitution that the character just taken begins, if it begins one.
  bool substitute(char c) {
    if (c == '`') {
      substitute_command();
    } else if (c == '$' && take_if('{')) {
      substitute_braced();
    } else if (c == '$' && starts_parameter(peek())) {
      // Must outlive the parameter, whose value may be a view of it.
      std::string number;
      substitute_plain(take_parameter(number));
    } else {
      return false;
    }
    return true;
  }

  static bool starts_parameter(char c) { return is_name_character(c) || is_one_of(c, "*@!#$-?"); }

  // A value that is a number is kept in `number`.
  Parameter take_parameter(std::string& number) {
    if (const std::string_view name = leading_name(rest_); !name.empty()) {
      VarNode& variable = var_lookup(take_bytes(rest_, name.size()));
      if (variable.function) bad_substitution();
      if (variable.value == nullptr) return {name, std::nullopt, &variable};
      return {name, variable.value, &variable};
    }
    // One byte only: $10 is $1 followed by a 0.
    const std::string_view name = take_bytes(rest_, 1);
    if (name == "@" && in_double_quotes_ && !std::exchange(list_in_quotes_, true)) --quoted_seen_;
    return {name, special_value(name.front(), number)};
  }

  static std::optional<std::string_view> special_value(char name, std::string& number) {
    const Arguments words = positional().words;
    switch (name) {
      case '0': return shell.script_name;
      case '-': return flag_string();
      case '$': return number = std::to_string(shell.shell_pid);
      case '#': return number = std::to_string(words.size());
      case '?': return number = std::to_string(shell.last_status);
      case '!':
        if (shell.last_background_pid == 0) return std::nullopt;
        return number = std::to_string(shell.last_background_pid);
      default:
        // The names * and @ share index 0 with $1, so without parameters they count as unset.
        const auto index = static_cast<std::size_t>(is_digit(name) ? name - '1' : 0);
        if (index >= words.size()) return std::nullopt;
        return words[index];
    }
  }

  void substitute_plain(const Parameter& parameter) const {
    if (!parameter.value) {
      if (shell_flags.no_unset) fatal_error(kShell, parameter.name, {":491", "Parameter not set"});
    } else if (!parameter.is_list()) {
      insert_value(*parameter.value);
    } else {
      for (bool first = true; const char* word : positional().words) {
        if (!std::exchange(first, false)) insert_list_separator(parameter);
        insert_value(word);
      }
    }
  }

  void insert_value(std::string_view value) const {
    // Keeps an empty parameter in "$@" as an argument of its own.
    if (value.empty() && in_double_quotes_) stack_append(kEmptyQuoted);
    insert(value);
  }

  void insert_list_separator(const Parameter& list) const {
    if (list.name == "*" || !in_double_quotes_) return insert(" ");
    stack_push(purpose_ == Purpose::Fields ? kFieldBreak : ' ');
  }

  void substitute_braced() {
    check_depth();
    if (!starts_parameter(peek())) bad_substitution();
    std::string number;
    const Parameter parameter = take_parameter(number);
    const bool null_is_unset = take_if(':');
    const char operation = take();
    if (operation == '}') return substitute_plain(parameter);
    if (!is_one_of(operation, "-=?+")) bad_substitution();

    // A list counts as null only when its single parameter is empty; two empty ones make it set.
    const bool null =
        parameter.value == "" && (!parameter.is_list() || positional().words.size() == 1);
    const bool set = parameter.value && !(null_is_unset && null);
    // True when the word is not wanted. With x empty, ${x:-w} treats x as unset and goes on to
    // expand w, while ${x-w} skips w and gives the empty value.
    if (set != (operation == '+')) {
      skip_to_close('}');
      if (set) substitute_plain(parameter);
      return;
    }

    // The item may already hold text: in ab${x=cd} start is 2, so x gets cd, which also stays in
    // the item as the result.
    const std::size_t start = stack_item().size();
    copy_to_close('}');
    if (operation == '=') {
      if (parameter.variable == nullptr) bad_substitution();
      set_var_value(*parameter.variable, plain_text_from(start).c_str());
    } else if (operation == '?') {
      const std::string text = plain_text_from(start);
      fatal_error(kShell, parameter.name,
                  text.empty() ? Text{":490", "Parameter null or not set"} : Text{{}, text});
    }
  }

  // What has been copied since `start`, as one text without quote marks.
  std::string plain_text_from(std::size_t start) const {
    std::string text(stack_item().substr(start));
    if (purpose_ == Purpose::Document) return text;
    // A mark is skipped with the byte after it, so only unquoted field breaks become spaces. This
    // must precede stripping, which removes the difference.
    for (std::size_t i = 0; i < text.size(); i += text[i] == kQuoteMark ? 2 : 1) {
      if (text[i] == kFieldBreak) text[i] = ' ';
    }
    text.resize(strip_backslashes(text).size());
    return text;
  }

  void substitute_command() {
    std::string command;
    for (char c = 0; (c = take()) != '`' && c != kEndOfWord;) {
      // A backslash is dropped before a special character, which lets an inner backquote through;
      // before a double quote only if the whole stands in double quotes.
      const bool quotes_next = is_special_in_quotes(peek()) && (peek() != '"' || in_double_quotes_);
      command += c == kQuoteMark && quotes_next ? take() : c;
    }

    std::string output = command_subst(command);
    // A NUL left in the output would act as a field break.
    std::erase(output, '\0');
    // If there is nothing but newlines the search gives npos, and adding 1 wraps to 0, which
    // erases everything.
    output.erase(output.find_last_not_of('\n') + 1);
    insert(output);
  }

  std::string_view rest_;
  Purpose purpose_;
  bool in_double_quotes_ = false;
  bool list_in_quotes_ = false;  // $@ has been met since the last double quote
  int quoted_seen_ = 0;          // pairs of double quotes that ask for an argument, even empty
};

// Most words have nothing to expand.
std::span<char> expand(std::string_view word, Purpose purpose) {
  if (word == "\"$@\"" && positional().words.empty()) word = {};  // even under option u
  if (std::ranges::any_of(word, is_special_in_quotes)) return Expander(word, purpose).expand_word();
  stack_append(word);
  return stack_commit();
}

}  // namespace

std::span<char> expand_string(std::string_view word) { return expand(word, Purpose::Text); }

std::string_view expand_trimmed(std::string_view word) {
  return strip_backslashes(expand_string(word));
}

Arguments expand_args(std::span<const std::string_view> words) {
  ArgumentList arguments(stack_memory());
  // One more than the words, for the null pointer; splitting and file names may still make the
  // vector grow.
  arguments.reserve(words.size() + 1);
  for (const std::string_view word : words) split_fields(expand(word, Purpose::Fields), arguments);
  arguments.push_back(nullptr);
  return {arguments.data(), arguments.size() - 1};  // the stack keeps what the vector gives back
}

std::string_view expand_heredoc(std::string_view body) {
  return as_text(Expander(body, Purpose::Document).expand_document());
}

}  // namespace velmora::sh
