// The builtins for variables, parameters and command names.

#include <cstring>
#include <string>

#include "platform/options.h"
#include "sh/builtins/builtins.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/lookup.h"
#include "sh/options.h"
#include "sh/output.h"
#include "sh/positional.h"
#include "sh/state.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

// Where getopts goes on within a word such as -ab; 0 between words.
constinit std::size_t getopts_offset = 0;

// A name prints as a function or as a value, not both: the function wins, and a name with neither
// is passed over.
void list_variables() {
  for (const auto& [name, node] : all_variables()) {
    check_interrupt();
    if (node.function) {
      out_string(print_function(name, *node.function));
    } else if (node.value != nullptr) {
      out_string(formatted("%s=%s\n", name, node.value));
    }
  }
}

// The member pointer picks the flag, so export and readonly share this loop; the title is the word
// put before each name.
void list_marked(bool VarFlags::*mark, Text title) {
  for (const auto& [name, node] : all_variables()) {
    if (node.var_flags.*mark) out_string(formatted("%s %s\n", title.get(), name));
  }
}

// The scanner for the words from OPTIND on, at the letter where the last call stopped.
OptionParser resume_options(Arguments words, std::string_view letters) {
  OptionParser options(words, letters);
  // The stored offset is used only if the front word still begins with '-' and is longer than it,
  // since OPTIND or the words may have changed between two calls. For -ab with offset 2 the scan
  // goes on at b.
  if (getopts_offset != 0 && !words.empty() && *words.front() == '-' &&
      getopts_offset < std::strlen(words.front())) {
    options.resume_at(getopts_offset);
  }
  return options;
}

}  // namespace

void set_builtin(const Call& call) {
  if (!call.operands.empty()) {
    const Arguments words = parse_flag_args(call.operands, nullptr);
    // With flags alone no words are left over, and the positional parameters stay as they are.
    if (!words.empty()) set_positional(words);
  } else if (!call.has_assignments) {
    list_variables();
  }
}

void shift_builtin(const Call& call) {
  const auto count =
      static_cast<std::size_t>(call.operands.empty() ? 1 : parse_number(call.operands.front()));
  Arguments& words = positional().words;
  // The count must be within the list before subspan may use it. With three words, a shift of 2
  // leaves the third, while a shift of 4 empties the list and is fatal.
  if (count > words.size()) {
    words = {};
    fatal_message(call.who, {":504", "Cannot shift"});
  }
  words = words.subspan(count);
}

void export_builtin(const Call& call) {
  if (call.operands.empty()) list_marked(&VarFlags::exported, {":543", "export"});
  for (const char* name : call.operands) {
    VarNode& node = var_lookup(name);
    // Names are marked one by one, so those before a function stay exported when the function is
    // refused.
    if (node.function) fatal_message(call.who, {":512", "Cannot export functions"});
    node.var_flags.exported = true;
  }
}

void readonly_builtin(const Call& call) {
  if (call.operands.empty()) list_marked(&VarFlags::readonly, {":545", "readonly"});
  for (const char* name : call.operands) var_lookup(name).var_flags.readonly = true;
}

void unset_builtin(const Call& call) {
  for (const char* name : call.operands) unset_name(name);
  // Once, after all names are gone, because one of them may have been a variable that the locale
  // depends on.
  set_ctype_locale();
}

// The offset and OPTIND go back together; an offset left over could start the next scan in the
// middle of a word.
void reset_getopts() {
  getopts_offset = 0;
  set_var_value(var_lookup("OPTIND"), "1");
}

void getopts_builtin(const Call& call) {
  if (call.operands.size() < 2) return builtin_message(call.who, kMissingArguments);
  const Arguments words = call.operands.size() > 2 ? call.operands.subspan(2) : positional().words;
  VarNode& optind = var_lookup("OPTIND");
  // An unset OPTIND reads as empty text, which parse_number refuses with a fatal message.
  auto index = static_cast<std::size_t>(parse_number(optind.value != nullptr ? optind.value : ""));
  // A 0 becomes 1, so that index - 1 cannot wrap round. The min below turns an OPTIND beyond the
  // last word into an empty rest.
  index = std::max<std::size_t>(index, 1);
  const Arguments rest = words.subspan(std::min(index - 1, words.size()));

  // A leading ':' asks the scanner for silence: a known letter is refused only when its argument
  // is missing, and then gives ':'; an unknown one gives '?'.
  const std::string_view letters = call.operands[0];
  const bool silent = letters.starts_with(':');
  set_message_label(call.who);
  OptionParser options = resume_options(rest, letters);
  if (silent) options.keep_quiet();
  char letter[] = {options.getopt(), '\0'};
  // A refused ':' is excluded because the leading ':' of the letters would make find succeed for
  // it.
  if (silent && *letter == OptionParser::kBad && options.optopt() != ':' &&
      letters.find(options.optopt()) != std::string_view::npos) {
    *letter = ':';
  }
  // For the word -ab and OPTIND 1, taking a moves the index to 2. As b is still left, the offset
  // becomes 3 - 1 = 2 and the index goes back to 1, so the next call sees the same word again.
  index += rest.size() - options.operands().size();
  getopts_offset = 0;
  if (!options.letters_left().empty()) {
    getopts_offset = std::strlen(rest.front()) - options.letters_left().size();
    --index;
  }

  set_var_value(optind, std::to_string(index).c_str());
  set_var_value(var_lookup(call.operands[1]), letter);
  if (*letter == OptionParser::kEnd) {
    // The failing status is what ends a "while getopts" loop; OPTARG keeps its value then.
    shell.exit_status = kFailure;
  } else {
    set_var_value(var_lookup("OPTARG"), options.optarg());
  }
}

void hash_builtin(const Call& call) {
  if (call.operands.empty()) return hash_list();
  if (const std::string_view option = call.operands.front(); option.starts_with('-')) {
    // Only the start of the option is compared, and operands after it are ignored.
    if (!option.starts_with("-r")) fatal_message(call.who, kBadOptions);
    return hash_clear_paths();
  }
  for (const char* name : call.operands) {
    // The old entry goes first, so that the lookup has to find the command afresh. An unknown name
    // is fatal, and the names after it are not reached.
    hash_forget(name);
    if (lookup_command(name, CountHit::No).kind == Meaning::Unknown) {
      fatal_error(call.who, name, kNotFound);
    }
  }
}

void type_builtin(const Call& call) {
  for (const char* name : call.operands) describe_command(name);
}

}  // namespace velmora::sh
