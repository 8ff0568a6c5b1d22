// Arithmetic, assignment, concatenation, comparison and logic; and the way to the fields.

#include <cerrno>
#include <cmath>

#include "awk/data/numbers.h"
#include "awk/run/evaluate.h"

namespace velmora::awk {
namespace {

// Squares its way up: for 13 it goes through 6, 3, 1 and 0, and the last step gives base * half *
// half with half = base^6. The exponent must not be negative. The recursion stays within 64 calls
// for exponents up to 2^62.
double int_power(double base, std::int64_t exponent) {
  if (exponent == 0) return 1;
  const double half = int_power(base, exponent / 2);
  return exponent % 2 == 0 ? half * half : base * half * half;
}

double power(Interpreter& awk, double base, double exponent) {
  constexpr double kHugeExponent = 0x1p62;  // even, as all beyond it are, and as good as any
  // Whole exponents from 0 up are multiplied out, so 2^10 comes here while 2^-1 and 2^0.5 go to
  // pow(). Infinity passes the test as well, and the cap brings it into the range of the integer.
  if (exponent >= 0 && exponent == std::trunc(exponent)) {
    return int_power(base, to_integer(std::min(exponent, kHugeExponent)));
  }
  // pow() sets errno only on failure, so an error left from earlier would otherwise be blamed on
  // it.
  errno = 0;
  return math_check(awk, std::pow(base, exponent), "pow");
}

// For the operators and for the assignments that are made of them.
[[gnu::always_inline]] inline double calculate(Interpreter& awk, Op op, double x, double y) {
  switch (op) {
    case Op::Add:
    case Op::AddEq: return x + y;
    case Op::Minus:
    case Op::SubEq: return x - y;
    case Op::Mult:
    case Op::MultEq: return x * y;
    case Op::Divide:
    case Op::DivEq:
      if (y == 0) fatal(op == Op::Divide ? ":64:Division by zero" : ":67:Division by zero in /=");
      return x / y;
    case Op::Mod:
    case Op::ModEq:
      if (y == 0) {
        fatal(op == Op::Mod ? ":65:Division by zero in mod" : ":68:Division by zero in %%=");
      }
      // Truncation gives the result the sign of x: -7 % 3 is -7 - 3 * -2 = -1. Fractions work too:
      // 5.5 % 2 is 1.5.
      return x - y * std::trunc(x / y);
    default: return power(awk, x, y);
  }
}

// Negative, zero or positive. Numbers that have no order count as equal.
int compare(Interpreter& awk, Value& left, Value& right) {
  // One operand without a number is enough to make it a comparison of text, in which "10" comes
  // before "9". For a NaN both tests are false, which gives 0.
  if (left.has(T_NUM) && right.has(T_NUM)) {
    return static_cast<int>(left.num > right.num) - static_cast<int>(left.num < right.num);
  }
  const std::string_view left_text = text(awk, left);
  return left_text.compare(text(awk, right));
}

}  // namespace

Value& x_arith(Interpreter& awk, const Node& node) {
  // The left value is taken out as a double before the right side runs, so with x = 1, x + ++x is
  // 1 + 2 = 3.
  const double left = number_of(awk, node.args[0]);
  const double right = number_of(awk, node.args[1]);
  return new_number(awk, calculate(awk, node.op, left, right));
}

Value& x_negate(Interpreter& awk, const Node& node) {
  return new_number(awk, -number_of(awk, node.args[0]));
}

Value& x_incdec(Interpreter& awk, const Node& node) {
  Value& variable = evaluate(awk, node.args[0]);
  const double before = Variables::number(variable);
  const bool prefix = node.op == Op::PreIncr || node.op == Op::PreDecr;
  const bool upward = node.op == Op::PreIncr || node.op == Op::PostIncr;
  // The old value has to be saved before the assignment: with x = 5, x++ gives a temporary 5 and
  // leaves x at 6. The prefix forms give the variable's own cell.
  Value& result = prefix ? variable : new_number(awk, before);
  assign(awk, variable, upward ? before + 1 : before - 1);
  return result;
}

Value& x_assign(Interpreter& awk, const Node& node) {
  // The hold keeps the cell, not its present value. With i = 1, `$(i++) = i` therefore stores 2 in
  // $1, since the copy is made after the target has been evaluated.
  const Held value = hold(awk, node.args[1]);
  Value& target = evaluate(awk, node.args[0]);
  copy_value(awk, *value, target);
  return target;
}

Value& x_update(Interpreter& awk, const Node& node) {
  const Held value = hold(awk, node.args[1]);
  Value& target = evaluate(awk, node.args[0]);
  // Read after the right side has run, so with x = 1, x += x++ computes 2 + 1.
  const double before = Variables::number(target);
  assign(awk, target, calculate(awk, node.op, before, number(awk, *value)));
  return target;
}

Value& x_cat(Interpreter& awk, const Node& node) {
  const Held left = hold(awk, node.args[0]);
  const Held right = hold(awk, node.args[1]);
  const std::string_view head = text(awk, *left);
  const std::string_view tail = text(awk, *right);
  Value& result = awk.variables.pool.gtemp("cat");
  const auto join = [&] {
    if (left.has_spare_string()) {  // a row of concatenations grows one string
      // Should growing fail, the string is left as it was, so `head` is still valid for the
      // message.
      left->storage += tail;
      result.storage.swap(left->storage);
      // The characters now belong to the result, and the old view must not go on pointing at them.
      left->str = "";
    } else {
      result.storage.reserve(head.size() + tail.size());
      result.storage.append(head).append(tail);
    }
  };
  allocating(join, ":70:Out of space concatenating %.15s and %.15s", head, tail);
  set_stored_string(result);
  return result;
}

Value& x_relop(Interpreter& awk, const Node& node) {
  // Held because evaluating the right side may create and release temporaries. The right cell
  // needs no hold, as nothing is evaluated between here and its release.
  const Held left = hold(awk, node.args[0]);
  Value& right = evaluate(awk, node.args[1]);
  const int order = compare(awk, *left, right);
  release(awk, right);
  switch (node.op) {
    case Op::Lt: return truth(awk, order < 0);
    case Op::Le: return truth(awk, order <= 0);
    case Op::Gt: return truth(awk, order > 0);
    case Op::Ge: return truth(awk, order >= 0);
    case Op::Eq: return truth(awk, order == 0);
    default: return truth(awk, order != 0);
  }
}

Value& x_bool(Interpreter& awk, const Node& node) {
  // is_true() recognises nothing but the shared true_cell, so the operands have to be conditions
  // that answer through truth(). The right one is evaluated only if the left does not settle the
  // result.
  const bool left = is_true(awk, node.args[0]);
  switch (node.op) {
    case Op::And: return truth(awk, left && is_true(awk, node.args[1]));
    case Op::Bor: return truth(awk, left || is_true(awk, node.args[1]));
    default: return truth(awk, !left);
  }
}

Value& x_condexpr(Interpreter& awk, const Node& node) {
  return evaluate(awk, is_true(awk, node.args[0]) ? node.args[1] : node.args[2]);
}

Value& x_varnf(Interpreter& awk, const Node& node) {
  // Brings the fields up to date first, so that the cell handed back counts those of the present
  // record.
  awk.record.refresh_fields();
  return *node.cell;
}

Value& x_indirect(Interpreter& awk, const Node& node) {
  Value& operand = evaluate(awk, node.args[0]);
  const std::int64_t field = to_integer(Variables::number(operand));
  // Text such as "abc" converts to 0 and would quietly mean $0, so a zero is accepted only if the
  // operand looks like a number.
  if (field == 0 && !looks_numeric(text(awk, operand))) {
    fatal(":59:Illegal field $(%s)", operand.str);
  }
  release(awk, operand);
  return awk.record.fld_cell(field);
}

}  // namespace velmora::awk
