// The built-in functions that need no syntax of their own.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "awk/data/numbers.h"
#include "awk/run/evaluate.h"
#include "platform/process.h"

namespace velmora::awk {
namespace {

// Programs rely on this very sequence.
double next_random(std::uint32_t& state) {
  constexpr std::uint32_t kValues = 32767;
  // Unsigned arithmetic wraps at 32 bits, which the sequence depends on. From state 1 it gives
  // 1103527590, which draws 16838 and returns about 0.5139. A draw of 32767 becomes 0, so the
  // result stays below 1.
  state = state * 1103515245 + 12345;
  const std::uint32_t drawn = state / 65536 % 32768;
  return static_cast<double>(drawn % kValues) / kValues;
}

// `srand()` is given $0, as every built-in without an argument is.
double seed_random(Interpreter& awk, Value& argument) {
  const std::int64_t seed =
      argument.has(T_RECORD) ? std::time(nullptr) : to_integer(number(awk, argument));
  // The state keeps the low 32 bits, so a seed of -1 becomes 4294967295, while the result is the
  // seed before this cut.
  awk.random_state = static_cast<std::uint32_t>(seed);
  return static_cast<double>(seed);
}

// The exit code; or a fraction, with the signal's number over 256.
double run_system(Interpreter& awk, std::string_view command) {
  constexpr double kNotStarted = 127;
  // Without this, output still in the buffer could appear after that of the command.
  awk.out.flush();
  const std::optional<WaitStatus> status = run_shell(kSystemShell, std::string(command).c_str());
  // An exit code of 3 makes the word 768 and the result 3; signal 9 alone gives 9/256.
  return status ? status->word() / 256.0 : kNotStarted;
}

double checked(Interpreter& awk, double (*function)(double), Value& argument,
               std::string_view name) {
  const double x = number(awk, argument);
  // Cleared after the argument is converted and just before the call, so that math_check() sees
  // only what the function itself reported.
  errno = 0;
  return math_check(awk, function(x), name);
}

double arc_tangent(Interpreter& awk, Value& first, const Node*& rest) {
  if (rest == nullptr) {
    awk.diagnostics.warning(":72:atan2 requires two arguments; returning 1.0");
    return 1;
  }
  // Moves `rest` past the second argument, so that x_bltin() does not count it as one too many.
  const Held second = hold(awk, std::exchange(rest, rest->link));
  const double y = number(awk, first);
  return std::atan2(y, number(awk, *second));
}

// `rest` is left at the first argument that was not used.
double apply(Interpreter& awk, Builtin function, Value& argument, const Node*& rest) {
  switch (function) {
    case Builtin::Sqrt: return checked(awk, ::sqrt, argument, "sqrt");
    case Builtin::Exp: return checked(awk, ::exp, argument, "exp");
    case Builtin::Log: return checked(awk, ::log, argument, "log");
    case Builtin::Int: return std::trunc(number(awk, argument));
    case Builtin::Sin: return std::sin(number(awk, argument));
    case Builtin::Cos: return std::cos(number(awk, argument));
    case Builtin::Atan2: return arc_tangent(awk, argument, rest);
    case Builtin::Rand: return next_random(awk.random_state);
    case Builtin::Srand: return seed_random(awk, argument);
    case Builtin::System: return run_system(awk, text(awk, argument));
    default: return static_cast<double>(text(awk, argument).size());
  }
}

Value& change_case(Interpreter& awk, Value& argument, int (*change)(int)) {
  Value& result = new_string(awk, text(awk, argument));
  // The cast matters: the C functions are undefined for a negative char other than EOF. Only the
  // new string is changed, not the argument.
  for (char& c : result.storage) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

// Judges by errno, not by the result, so errno must be 0 before the function is called. After a
// domain or range error the program gets a warning and the value 1.
double math_check(Interpreter& awk, double result, std::string_view name) {
  if (errno != EDOM && errno != ERANGE) return result;
  awk.diagnostics.warning(
      errno == EDOM ? ":29:%s argument out of domain" : ":30:%s result out of range", name);
  return 1;
}

Value& x_bltin(Interpreter& awk, const Node& node) {
  const Held argument = hold(awk, node.args[0]);
  if (node.function == Builtin::Toupper) return change_case(awk, *argument, ::toupper);
  if (node.function == Builtin::Tolower) return change_case(awk, *argument, ::tolower);

  const Node* rest = node.args[0]->link;
  const double result = apply(awk, node.function, *argument, rest);
  if (rest != nullptr) awk.diagnostics.warning(":74:Function has too many arguments");
  // Surplus arguments are still evaluated for their side effects: `sin(x, i++)` increments i.
  for (; rest != nullptr; rest = rest->link) release(awk, evaluate(awk, rest));
  return new_number(awk, result);
}

}  // namespace velmora::awk
