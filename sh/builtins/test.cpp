/*
 * Evaluates the expressions of test and [ straight from their words, without building a tree.
 * Expression is a recursive descent whose methods take words from the front of one shared list, so
 * the order of the calls is the grammar: -o binds loosest, then -a, then !. Primaries find their
 * operators in two tables of function pointers. The result becomes the exit status, and a
 * malformed expression is fatal.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <compare>

#include "platform/number.h"
#include "sh/builtins/builtins.h"
#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/search_path.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

// Messages carry this name even when the command was called as [.
constexpr std::string_view kTest = "test";

// A file that cannot be examined has no type, no mode, no size and the time 0.
struct stat status_of(const char* path, int (*examine)(const char*, struct stat*) = stat) {
  struct stat status {};
  if (examine(path, &status) != 0) status = {};
  return status;
}

// Gives 0 for a file that cannot be examined, which equals none of the file types, so the type
// tests are then false.
mode_t type_of(const char* path) { return status_of(path).st_mode & S_IFMT; }

// With the type as a template argument, each instance is a plain function that fits the table of
// operators.
template <mode_t Type>
bool test_file_type(const char* path) {
  return type_of(path) == Type;
}

template <mode_t Bits>
bool test_mode_bits(const char* path) {
  return (status_of(path).st_mode & Bits) != 0;
}

template <int Mode>
bool test_access(const char* path) {
  return can_access(path, Mode) == Access::Granted;
}

bool is_file(const char* path) {
  const mode_t type = type_of(path);
  // Under ucb_first anything that exists and is no directory counts, such as a device; the check
  // against 0 keeps missing files out.
  return type == S_IFREG || (type != 0 && type != S_IFDIR && ucb_first());
}

bool is_pipe(const char* path) {
  const mode_t type = type_of(path);
  return type == S_IFIFO || type == S_IFSOCK;
}

struct Unary {
  std::string_view name;
  bool (*holds)(const char* operand);
};

// Only -h uses lstat, to see the link itself rather than what it points to. -t is not in the table
// because its operand may be left out.
constexpr Unary kUnaries[] = {
    {"-n", [](const char* text) { return *text != '\0'; }},
    {"-z", [](const char* text) { return *text == '\0'; }},
    {"-r", test_access<R_OK>},
    {"-w", test_access<W_OK>},
    {"-x", test_access<X_OK>},
    {"-f", is_file},
    {"-d", test_file_type<S_IFDIR>},
    {"-c", test_file_type<S_IFCHR>},
    {"-b", test_file_type<S_IFBLK>},
    {"-p", is_pipe},
    {"-h", [](const char* path) { return S_ISLNK(status_of(path, lstat).st_mode); }},
    {"-u", test_mode_bits<S_ISUID>},
    {"-g", test_mode_bits<S_ISGID>},
    {"-k", test_mode_bits<S_ISVTX>},
    {"-s", [](const char* path) { return status_of(path).st_size > 0; }},
};

std::strong_ordering compare_texts(const char* a, const char* b) {
  return std::string_view(a) <=> b;
}

std::strong_ordering compare_integers(const char* a, const char* b) {
  return leading_integer(a) <=> leading_integer(b);
}

// Whole seconds are compared, so two files changed within the same second are neither newer nor
// older. A missing file has time 0 and is older than one with a later time.
std::strong_ordering compare_times(const char* a, const char* b) {
  return status_of(a).st_mtime <=> status_of(b).st_mtime;
}

// The comparison gives an ordering and holds judges it, so three comparisons serve ten operators.
struct Binary {
  std::string_view name;
  std::strong_ordering (*compare)(const char*, const char*);
  bool (*holds)(std::partial_ordering);
};

constexpr Binary kBinaries[] = {
    {"=", compare_texts, std::is_eq},        {"!=", compare_texts, std::is_neq},
    {"-eq", compare_integers, std::is_eq},   {"-ne", compare_integers, std::is_neq},
    {"-gt", compare_integers, std::is_gt},   {"-lt", compare_integers, std::is_lt},
    {"-ge", compare_integers, std::is_gteq}, {"-le", compare_integers, std::is_lteq},
    {"-nt", compare_times, std::is_gt},      {"-ot", compare_times, std::is_lt},
};

// Both sides of -a and -o are always evaluated. What is left after the expression is ignored.
class Expression {
 public:
  explicit Expression(Arguments words) : rest_(words) {}

  bool test_or_expr() {
    // Parentheses lead back here, so their nesting is bounded by the stack.
    check_depth();
    // The operators |= and &= do not short-circuit: a skipped operand would leave its words in the
    // list, to be misread as what follows.
    bool result = test_and_expr();
    while (take("-o")) result |= test_and_expr();
    return result;
  }

 private:
  bool test_and_expr() {
    bool result = test_not_expr();
    while (take("-a")) result &= test_not_expr();
    return result;
  }

  // Negates the next primary alone: in "! x -a y" only x is negated.
  bool test_not_expr() { return take("!") ? !test_primary() : test_primary(); }

  bool test_primary() {
    if (take("(")) {
      const bool result = test_or_expr();
      if (std::string_view(test_next_arg()) != ")") fatal_message(kTest, {":478", ") expected"});
      return result;
    }
    const char* const first = test_next_arg();
    // Before = or != a word such as -f is text to compare, so "-f = -f" is true.
    if (*first == '-' && !next_is("=") && !next_is("!=")) {
      const std::string_view name = first;
      if (name == "-t") return test_terminal();
      const Unary* const unary = std::ranges::find(kUnaries, name, &Unary::name);
      // The next word is the operand whatever it is, so "-f -a" asks about a file named -a.
      if (unary != std::end(kUnaries)) return unary->holds(test_next_arg());
    }
    // An unknown word with a dash ends up here too: alone it is true as nonempty text, otherwise
    // the next word must be a binary operator.
    return primary_ends() ? *first != '\0' : test_comparison(first);
  }

  bool test_terminal() {
    if (primary_ends()) return isatty(STDOUT_FILENO) != 0;
    std::string_view number = test_next_arg();
    // Capped before the cast, so that a huge number cannot wrap round to a descriptor that is
    // open.
    return isatty(static_cast<int>(std::min<std::int64_t>(take_digits(number), INT_MAX))) != 0;
  }

  bool test_comparison(const char* left) {
    const std::string_view name = test_next_arg();
    const char* const right = test_next_arg();
    const Binary* const binary = std::ranges::find(kBinaries, name, &Binary::name);
    if (binary == std::end(kBinaries)) fatal_error(kTest, name, {":539", "Unknown operator"});
    return binary->holds(binary->compare(left, right));
  }

  bool primary_ends() const { return rest_.empty() || next_is("-a") || next_is("-o"); }

  bool next_is(std::string_view word) const { return !rest_.empty() && rest_.front() == word; }

  // The word is removed only if it matches; the comparison with nullptr just makes the removal
  // part of the condition.
  bool take(std::string_view word) { return next_is(word) && test_next_arg() != nullptr; }

  const char* test_next_arg() {
    if (rest_.empty()) fatal_message(kTest, {":477", "Argument expected"});
    return take_word(rest_);
  }

  Arguments rest_;
};

}  // namespace

void test_builtin(const Call& call) {
  Arguments words = call.operands;
  if (call.name() == "[") {
    // A lone [ is itself the last word and is refused here, so at least one operand is left to
    // drop below.
    if (call.argv.back() != std::string_view("]")) fatal_message(kTest, {":476", "] missing"});
    words = words.first(words.size() - 1);
  }
  shell.exit_status = !words.empty() && Expression(words).test_or_expr() ? 0 : kFailure;
}

}  // namespace velmora::sh
