/*
 * Keeps variables and functions in one map of nodes, with a second table that reaches the special
 * ones by number. import_environment() fills both and must run first. Assignments pass through
 * take_apart() and set_var_value(), which checks the node, drops its function, stores the text and
 * lets take_effect() pass the change on to locale, mail and path look-up. A node holds a function
 * or a value, not both.
 */
#include "sh/variables.h"

#include <array>
#include <clocale>

#include "platform/charset.h"
#include "sh/diagnostics.h"
#include "sh/expand.h"
#include "sh/lookup.h"
#include "sh/mail.h"
#include "sh/memory.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/text.h"
#include "sh/tree.h"

namespace velmora::sh {
namespace {

struct SpecialName {
  Special special;
  std::string_view name;
};

// In the order of Special, which indexes special_nodes.
constexpr SpecialName kSpecialNames[] = {
    {Special::None, ""},
    {Special::Cdpath, "CDPATH"},
    {Special::Home, "HOME"},
    {Special::Ifs, "IFS"},
    {Special::Lang, "LANG"},
    {Special::LcCtype, "LC_CTYPE"},
    {Special::LcMessages, "LC_MESSAGES"},
    {Special::Mail, "MAIL"},
    {Special::Mailcheck, "MAILCHECK"},
    {Special::Mailpath, "MAILPATH"},
    {Special::Path, "PATH"},
    {Special::Ps1, "PS1"},
    {Special::Ps2, "PS2"},
    {Special::Shacct, "SHACCT"},
    {Special::Shell, "SHELL"},
    {Special::Timeout, "TIMEOUT"},
};

// Each Special has its entry, at its own number; Timeout is the last.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kSpecialNames); ++i) {
    if (kSpecialNames[i].special != static_cast<Special>(i)) return false;
  }
  return std::size(kSpecialNames) == static_cast<std::size_t>(Special::Timeout) + 1;
}());

constinit Variables* variables = nullptr;
constinit std::array<VarNode*, std::size(kSpecialNames)> special_nodes{};
// Starts true, since import_environment() stores values without calling take_effect().
constinit bool ctype_outdated = true;

bool is_among(const VarNode& node, std::initializer_list<Special> specials) {
  return std::ranges::find(specials, node.special) != specials.end();
}

// The name must outlast the node.
VarNode& enter(std::string_view name) {
  VarNode& node = (*variables)[name];
  node.name = name;
  return node;
}

void refuse_if_readonly(const VarNode& node) {
  if (node.var_flags.readonly) fatal_error(kShell, node.name, {":507", "is read only"});
}

void refuse_if_restricted(const VarNode& node, std::initializer_list<Special> guarded) {
  if (shell_flags.restricted && is_among(node, guarded)) {
    fatal_error(kShell, node.name, kRestricted);
  }
}

void check_assignable(const VarNode& node) {
  refuse_if_readonly(node);
  refuse_if_restricted(node, {Special::Path, Special::Shell});
}

// Wipes the flags too, readonly among them, so the checks for refusal must come first.
void drop_function(VarNode& node) {
  if (!node.function) return;
  hash_drop_function(node.name);
  node.function.reset();
  node.var_flags = {};
}

void clear(VarNode& node) {
  drop_function(node);
  replace_string(node.value, nullptr);
  // Otherwise a later assignment that is not exported would bring the imported value back for
  // programs.
  replace_string(node.env_value, nullptr);
  node.var_flags = {};
}

// What follows from a new value of a special variable, or from the loss of one.
void take_effect(const VarNode& node) {
  switch (node.special) {
    case Special::Lang:
      // LC_ALL covers LC_CTYPE as well, so the fall-through marks that category to be set again:
      // LC_CTYPE may name another locale.
      if (node.value != nullptr) set_locale(LC_ALL, node.value);
      [[fallthrough]];
    case Special::LcCtype: ctype_outdated = true; break;
    case Special::LcMessages:
      if (node.value != nullptr) set_locale(LC_MESSAGES, node.value);
      break;
    case Special::Path: hash_clear_paths(); break;
    case Special::Mail:
    case Special::Mailpath: {
      const char* const list = special_variable(Special::Mailpath).value;
      // MAILPATH wins over MAIL: a new MAIL changes nothing while MAILPATH is set, and losing
      // MAILPATH brings MAIL back.
      if (!shell_flags.prompt || (node.special == Special::Mail && list != nullptr)) break;
      set_mail_list(special_text(list != nullptr ? Special::Mailpath : Special::Mail));
      break;
    }
    default: break;
  }
}

// The node and the value of a word of the form name=value, which a NUL must follow.
std::pair<VarNode&, const char*> take_apart(std::string_view word,
                                            VarNode& (*find)(std::string_view)) {
  VarNode& node = find(assigned_name(word));
  // For TIMEOUT=60 the name has 7 characters, so the value begins at offset 8.
  const char* const value = word.data() + node.name.size() + 1;
  refuse_if_restricted(node, {Special::Timeout});
  return {node, node.special == Special::Timeout ? checked_timeout(value) : value};
}

// With X=1 imported and X=2 assigned, programs get 1 until X is exported, then 2. A variable that
// was not imported has no env_value, so it gives null until it is exported.
const char* value_for_programs(const VarNode& node) {
  return node.var_flags.changed && !node.var_flags.exported ? node.env_value : node.value;
}

}  // namespace

const Variables& all_variables() { return *variables; }

void import_environment(char* const* environment) {
  variables = &make_permanent<Variables>();
  // Starts at 1: None has no node, so its slot stays null and special_variable() must not be given
  // it.
  for (std::size_t i = 1; i < std::size(kSpecialNames); ++i) {
    special_nodes[i] = &enter(kSpecialNames[i].name);
    special_nodes[i]->special = kSpecialNames[i].special;
  }
  for (; *environment != nullptr; ++environment) {
    const std::string_view entry = *environment;
    // NameOrder reads the first byte, so an empty name must not reach the map.
    if (assigned_name(entry).empty()) continue;
    const auto [node, value] = take_apart(entry, enter);
    // Both point into the environment itself, which must stay in place. Of two entries for one
    // name, the later wins.
    node.value = node.env_value = value;
    node.var_flags.imported = true;
  }
}

VarNode* var_find(std::string_view name) {
  const auto found = name.empty() ? variables->end() : variables->find(name);
  return found != variables->end() ? &found->second : nullptr;
}

VarNode& var_lookup(std::string_view name) {
  if (VarNode* const node = var_find(name)) return *node;
  if (!is_identifier(name)) fatal_error(kShell, name, {":508", "is not an identifier"});
  // The node is never freed and its key is only a view, so the name needs a copy that lasts.
  return enter(heap_strdup(name));
}

VarNode& special_variable(Special special) {
  return *special_nodes[static_cast<std::size_t>(special)];
}

std::string_view special_text(Special special) {
  const char* const value = special_variable(special).value;
  return value != nullptr ? value : "";
}

void set_var_value(VarNode& node, const char* value) {
  check_assignable(node);
  drop_function(node);
  if (node.special == Special::Mailcheck && value != nullptr) parse_number(value);
  replace_string(node.value, value);
  node.var_flags.changed = true;
  take_effect(node);
}

void set_var_default(Special special, const char* value) {
  VarNode& node = special_variable(special);
  if (node.value == nullptr) set_var_value(node, value);
}

void assign_list(std::span<const std::string_view> words, Export mode) {
  for (const std::string_view& word : words) {
    // Each value is stored before the next word is expanded, so later words see it.
    const std::string_view assignment = expand_trimmed(word);
    const auto [node, value] = take_apart(assignment, var_lookup);
    set_var_value(node, value);
    if (mode == Export::Yes || shell_flags.export_all) node.var_flags.exported = true;
    if (shell_flags.trace) {
      print_string(std::string(assignment) + (&word == &words.back() ? '\n' : ' '));
    }
  }
}

void define_function(std::string_view name, const ParseTree& body) {
  VarNode& node = var_lookup(name);
  check_assignable(node);
  // Taken before clear(), which may release the tree that owns this body, as when the body of f
  // defines f anew.
  std::shared_ptr<const ParseTree> function = body.shared_from_this();
  clear(node);
  node.function = std::move(function);
  hash_set_function(node.name);
  take_effect(node);
}

void unset_name(std::string_view name) {
  VarNode* const found = var_find(name);
  if (found == nullptr) return;
  VarNode& node = *found;
  refuse_if_readonly(node);
  if (is_among(node,
               {Special::Path, Special::Ifs, Special::Ps1, Special::Ps2, Special::Mailcheck})) {
    fatal_error(kShell, name, {":513", "Cannot unset"});
  }
  refuse_if_restricted(node, {Special::Shell});
  clear(node);
  take_effect(node);
}

const char* default_timeout() { return shell.my_euid == 0 ? "0" : "30"; }

// The limit itself passes: 546 is returned as given, while 547 prints the complaint and gives the
// default. The result is the argument or a literal, not a copy.
const char* checked_timeout(const char* text) {
  constexpr unsigned kLongestTimeout = 546;
  const std::optional<unsigned> minutes = parse_integer<unsigned>(text);
  if (minutes && *minutes <= kLongestTimeout) return text;
  print_string("bad timeout value\n");
  return default_timeout();
}

// Does nothing until a change has marked the category as outdated. An empty LC_CTYPE counts as
// unset and falls back to LANG, and an empty LANG to C.
void set_ctype_locale() {
  if (!std::exchange(ctype_outdated, false)) return;
  std::string_view name = special_text(Special::LcCtype);
  if (name.empty()) name = special_text(Special::Lang);
  set_locale(LC_CTYPE, name.empty() ? "C" : name.data());
}

char* const* build_environment() {
  auto* const entries = static_cast<char**>(stack_alloc((variables->size() + 1) * sizeof(char*)));
  char** next = entries;
  for (const auto& [name, node] : *variables) {
    const char* const value = value_for_programs(node);
    if (value == nullptr) continue;
    stack_append(name);
    stack_push('=');
    *next++ = stack_strdup(value);
  }
  *next = nullptr;
  return entries;
}

// An imported X=1 that was changed to 2 goes back to 1 unless it was exported; a changed variable
// neither imported nor exported becomes unset. Functions stay as they are.
void keep_only_environment() {
  for (auto& [name, node] : *variables) {
    if (node.function) continue;
    if (node.var_flags.changed) {
      replace_string(node.env_value, value_for_programs(node));
      replace_string(node.value, node.env_value);
    }
    node.var_flags = {};
  }
  // PATH and the locale variables may just have gone back to older values, and take_effect() has
  // not run for them.
  hash_clear_paths();
  ctype_outdated = true;
}

}  // namespace velmora::sh
