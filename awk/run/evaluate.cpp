/*
 * Provides the table by which dispatch() finds the handler of an operator, and the less frequent
 * ways to assign and copy cells. evaluate() takes the cell of a leaf directly and sends other
 * expressions through the table to a handler, which evaluates its operands the same way.
 * Assignments made here tell the record about a change to one of its cells before the cell is
 * overwritten, so new code that stores into a cell of unknown kind should go through assign().
 */
#include "awk/run/evaluate.h"

#include <array>
#include <initializer_list>

namespace velmora::awk {
namespace {

void prepare_change(Interpreter& awk, const Value& cell, std::string_view format,
                    FormatArgument value) {
  if (cell.has(kPartOfRecord)) awk.record.prepare_change(cell);
  // The field number is the cell's distance from that of $0, which relies on the fields lying side
  // by side in memory.
  if (cell.has(T_FIELD)) trace(format, &cell - &awk.record.fld_cell(0), value);
}

}  // namespace

constexpr std::array<Handler*, kExpressionOps> kHandlers = [] {
  std::array<Handler*, kExpressionOps> handlers{};
  const auto serve = [&](Handler* handler, std::initializer_list<Op> ops) {
    for (const Op op : ops) handlers[static_cast<std::size_t>(op)] = handler;
  };
  serve(x_varnf, {Op::VarNf});
  serve(x_arg, {Op::Arg});
  serve(x_indirect, {Op::Indirect});
  serve(x_array, {Op::Array});
  serve(x_intest, {Op::InTest});
  serve(x_arith, {Op::Add, Op::Minus, Op::Mult, Op::Divide, Op::Mod, Op::Power});
  serve(x_cat, {Op::Cat});
  serve(x_relop, {Op::Eq, Op::Ne, Op::Lt, Op::Le, Op::Gt, Op::Ge});
  serve(x_bool, {Op::And, Op::Bor, Op::Not});
  serve(x_assign, {Op::Assign});
  serve(x_update, {Op::AddEq, Op::SubEq, Op::MultEq, Op::DivEq, Op::ModEq, Op::PowEq});
  serve(x_negate, {Op::UMinus});
  serve(x_incdec, {Op::PreIncr, Op::PreDecr, Op::PostIncr, Op::PostDecr});
  serve(x_match, {Op::Match, Op::NotMatch, Op::MatchFcn});
  serve(x_substitute, {Op::Sub, Op::Gsub});
  serve(split, {Op::Split});
  serve(x_condexpr, {Op::CondExpr});
  serve(x_call, {Op::Call});
  serve(x_bltin, {Op::Bltin});
  serve(x_index, {Op::Index});
  serve(substr, {Op::Substr});
  serve(x_sprintf, {Op::Sprintf});
  serve(x_getline, {Op::Getline});
  return handlers;
}();

// dispatch() calls the slot of any operator that has_handler() admits: none may be left empty.
static_assert([] {
  for (std::size_t op = 0; op < kExpressionOps; ++op) {
    if (has_handler(static_cast<Op>(op)) && kHandlers[op] == nullptr) return false;
  }
  return true;
}());

// Reached from the inline assign() only for parts of the record, arrays and functions; other cells
// get their number stored directly.
void assign_slowly(Interpreter& awk, Value& cell, double value) {
  prepare_change(awk, cell, "setting field %d to %g\n", value);
  setfval(cell, value);
}

void assign(Interpreter& awk, Value& cell, std::string_view value) {
  prepare_change(awk, cell, "setting field %d to %s\n", value);
  setsval(cell, value);
}

void copy_value(Interpreter& awk, Value& from, Value& to) {
  refresh(awk, from);
  if (!from.has(T_STR)) return assign(awk, to, Variables::number(from));
  // Read before the assignment, which may alter these flags if both cells are the same. Putting
  // T_NUM back afterwards lets a copied field "10" still compare as a number: above 9, whereas as
  // text it would sort below.
  const Flags numeric = from.flags & T_NUM;
  assign(awk, to, awk.variables.text(from));
  to.flags |= numeric;
  if (numeric != 0) to.num = from.num;
}

Held snapshot(Interpreter& awk, Value& cell) {
  const Held held = hold(awk, cell);
  // A string that is spare needs no copy, so the cell itself is kept, under the hold just taken.
  return held.has_spare_string() ? held : working_copy(awk, text(awk, cell));
}

Held working_copy(Interpreter& awk, std::string_view value) {
  const Held copy = hold(awk, awk.variables.pool.gtemp("copy"));
  tostring(*copy, value);
  return copy;
}

// The temporary comes back unheld, unlike that of working_copy(), as befits the result of a
// handler.
Value& new_string(Interpreter& awk, std::string_view value) {
  Value& cell = awk.variables.pool.gtemp("string");
  setsval(cell, value);
  return cell;
}

}  // namespace velmora::awk
