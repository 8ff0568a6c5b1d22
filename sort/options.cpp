/*
 * Turns the words of the command line into an Options, and ends the command on a mistake. Parser
 * takes the words from left to right, and some of them take the next word as their value. Flags
 * about keys gather in a global key until the first '+' word, and after that in the latest key.
 * Once the words run out, the global flags go to keys that have none, keys are dropped if whole
 * lines will do, and the operands are checked.
 */
#include "sort/options.h"

#include <new>
#include <utility>

#include "platform/charset.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::sort {
namespace {

constexpr std::size_t kMaxDirectoryLength = 88;

[[noreturn]] void incorrect_usage() { fail(kTrouble, kIncorrectUsage); }

bool begins_with_digit(std::string_view text) { return !text.empty() && is_digit(text.front()); }

// Needs at least one digit and takes just the digits off, so in -z100u the u is left to be read as
// a flag.
std::int64_t number(std::string_view& text) {
  if (!begins_with_digit(text)) incorrect_usage();
  return take_digits(text);
}

// Sets what a letter says about a key; false if it says nothing of the kind.
bool set_key_flag(char letter, Key& key, Position& position) {
  switch (letter) {
    // This belongs to one end of the key, while the other letters speak for the whole key. Of d
    // and i the later one holds, since both set the same field.
    case 'b': position.blank = true; break;
    case 'd': key.rules.ignore = Ignore::NonDictionary; break;
    case 'i': key.rules.ignore = Ignore::NonPrinting; break;
    case 'f': key.rules.fold = true; break;
    case 'M':
    case 'n':
      key.rules.kind = letter == 'M' ? Kind::Month : Kind::Numeric;
      key.start.blank = true;
      break;
    default: return false;
  }
  return true;
}

// Takes a count of fields, or a '.' and a count of characters; false if neither stands there.
bool take_count(std::string_view& text, Position& position) {
  if (begins_with_digit(text)) {
    position.fno = take_digits(text);
    return true;
  }
  if (!take_prefix(text, '.')) return false;
  // An end without a field count would mean the end of the line, so a bare .5 has to count from
  // field 0.
  position.fno = position.fno.value_or(0);
  position.cno = take_digits(text);
  return true;
}

// A key with any flag of its own takes none of the global ones: after -n, +1r is a reversed text
// key, while a plain +1 becomes numeric. Global flags are read into the global start, so its blank
// serves both ends.
void inherit(Key& key, const Key& global) {
  if (key.rules != Rules{} || key.start.blank || key.end.blank) return;
  key.rules = global.rules;
  key.start.blank = key.end.blank = global.start.blank;
}

class Parser {
 public:
  explicit Parser(Arguments arguments) : rest_(arguments) {}

  Options parse() && {
    while (const char* const word = take_word(rest_)) parse_word(word);
    // Both steps wait for the last word, since a key's flags, as in +1 -2n, or a -c may still come
    // late.
    settle_keys();
    settle_files();
    return std::move(options_);
  }

 private:
  void parse_word(const char* word) {
    const std::string_view text = word;
    if (text.starts_with("-T")) {
      take_directory();
    } else if (text.starts_with("-o")) {
      options_.outfil = text == "-o" ? take_word(rest_) : word + 2;
      if (options_.outfil == nullptr) fail(kTrouble, ":567:Cannot identify output file\n");
    } else if (text.starts_with('+')) {
      Key& key = add_key();
      field(text.substr(1), key, key.start);
    } else if (!text.starts_with('-') || text == kStandardInput) {
      add_file(word);
    } else if (options_.keys.empty()) {
      field(text.substr(1), global_, global_.start);
    } else {
      field(text.substr(1), options_.keys.back(), options_.keys.back().end);
    }
  }

  void take_directory() {
    const char* const name = take_word(rest_);
    if (name == nullptr) return;
    options_.directory = name;
    if (options_.directory.size() > kMaxDirectoryLength) {
      fail(kTrouble, ":568:Path name too long: %s\n", name);
    }
  }

  Key& add_key() try { return options_.keys.emplace_back(); } catch (const std::bad_alloc&) {
    fail(kTrouble, ":569:Too many keys\n");
  }

  // Two readers of standard input would tear its lines apart.
  void add_file(const char* name) {
    // Counts repeats of standard input too, so -c refuses them although the list keeps one.
    ++operands_;
    if (name == kStandardInput && std::exchange(standard_input_named_, true)) return;
    options_.files.push_back(name);
  }

  void field(std::string_view text, Key& key, Position& position) {
    while (!text.empty()) {
      if (take_count(text, position)) {
        by_keys_ = true;
        continue;
      }
      const char letter = text.front();
      text.remove_prefix(1);
      if (set_key_flag(letter, key, position)) {
        by_keys_ = true;
      } else if (letter == 'r') {
        // Leaves by_keys_ alone, because whole lines can be reversed without a key.
        key.rules.reverse = true;
      } else {
        set_global_option(letter, text);
      }
    }
  }

  // Takes the letter's value, if it has one, off `text`.
  void set_global_option(char letter, std::string_view& text) {
    switch (letter) {
      case 'c': options_.cflg = true; break;
      case 'm': options_.mflg = true; break;
      case 'u': options_.uflg = true; break;
      case 't':
        if (text.empty()) break;
        options_.tabchar = take_character(text);
        break;
      case 'y':
        // The memory to start with makes no difference: pages cost nothing until they are used.
        if (!text.empty()) number(text);
        break;
      case 'z': options_.maxrec = text.empty() ? take_number_word() : number(text); break;
      default: incorrect_usage();
    }
  }

  std::int64_t take_number_word() {
    std::string_view word = rest_.empty() ? "" : take_word(rest_);
    const std::int64_t value = number(word);
    if (!word.empty()) incorrect_usage();
    return value;
  }

  void settle_keys() {
    // Only an r before the first key gets here, so +1 -2r reverses the key but leaves lines with
    // equal keys ascending.
    options_.reverse = global_.rules.reverse;
    for (Key& key : options_.keys) inherit(key, global_);
    if (options_.keys.empty()) options_.keys.push_back({.rules = global_.rules});
    // Without keys Order compares the whole lines once, not first as a key and then again.
    if (!by_keys_) options_.keys.clear();
  }

  void settle_files() {
    if (operands_ == 0) options_.files.push_back(kStandardInput.data());
    if (options_.cflg && operands_ > 1) fail(kTrouble, ":570:Can check only 1 file\n");
  }

  Arguments rest_;
  Options options_;
  Key global_;            // takes the flags that stand before any key
  bool by_keys_ = false;  // whether any flag or count asks for more than whole lines
  std::size_t operands_ = 0;
  bool standard_input_named_ = false;
};

}  // namespace

Options parse_command_line(Arguments arguments) { return Parser(arguments).parse(); }

}  // namespace velmora::sort
