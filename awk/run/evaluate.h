// What the handlers of the operators are written with, and the handlers themselves.
//
// A handler gives a cell that is either a temporary or owned elsewhere. Its caller either uses the
// cell at once and releases it, or holds it (see pool.h).
#pragma once

#include <array>
#include <string_view>

#include "awk/data/pool.h"
#include "awk/run/interpreter.h"

namespace velmora::awk {

// How a statement ended.
enum class Flow { Normal, Break, Continue, Next, Return };

// statements.cpp
Flow execute(Interpreter& awk, const Node* list);

using Handler = Value&(Interpreter& awk, const Node& node);
using Action = void(Interpreter& awk, const Node& node);

constexpr std::size_t kExpressionOps = static_cast<std::size_t>(Op::Getline) + 1;
extern const std::array<Handler*, kExpressionOps> kHandlers;

constexpr bool has_handler(Op op) { return op != Op::Leaf && op <= Op::Getline; }

// expressions.cpp
Handler x_arith, x_negate, x_incdec, x_assign, x_update, x_cat, x_relop, x_bool, x_condexpr;
Handler x_varnf, x_indirect;

// arrays.cpp
Handler x_array, x_intest, split;
Action x_delete;

// calls.cpp
Handler x_call, x_arg;
Action x_return;

// strings.cpp
Handler substr, x_index, x_match, x_substitute, x_sprintf;

// transfers.cpp
Handler x_getline;
Action x_print, x_printf, x_close;

// builtins.cpp
Handler x_bltin;

// Expands a list of a format and its arguments into a temporary. `too_long` names the message.
Value& format_list(Interpreter& awk, const Node& list, std::string_view too_long);

// The result of a mathematical function, or 1 after a warning if it has set errno.
double math_check(Interpreter& awk, double result, std::string_view name);

// The table of an array that must already be one.
HashTable& existing_table(const Value& array);

// Copies a scalar's string, number or both.
void copy_value(Interpreter& awk, Value& from, Value& to);

[[noreturn]] void out_of_stack(const Interpreter& awk);

inline void refresh(Interpreter& awk, const Value& cell) {
  if (cell.has(kPartOfRecord)) awk.record.refresh(cell);
}

inline Value& dispatch(Interpreter& awk, const Node& node) {
  if (awk.stack_limit.reached()) out_of_stack(awk);
  return kHandlers[static_cast<std::size_t>(node.op)](awk, node);
}

inline Value& evaluate(Interpreter& awk, const Node* node) {
  awk.diagnostics.current_line = node->line;
  Value& cell = node->op == Op::Leaf ? *node->cell : dispatch(awk, *node);
  refresh(awk, cell);
  return cell;
}

inline Held hold(Interpreter& awk, Value& cell) { return {awk.variables.pool, cell}; }
inline Held hold(Interpreter& awk, const Node* node) { return hold(awk, evaluate(awk, node)); }

inline void release(Interpreter& awk, Value& cell, std::string_view tag = "operand") {
  awk.variables.pool.release(cell, tag);
}

// Reading and assigning any cell.

inline double number(Interpreter& awk, Value& cell) {
  refresh(awk, cell);
  return Variables::number(cell);
}

inline std::string_view text(Interpreter& awk, Value& cell) {
  refresh(awk, cell);
  return awk.variables.text(cell);
}

void assign_slowly(Interpreter& awk, Value& cell, double value);
void assign(Interpreter& awk, Value& cell, std::string_view value);

inline void assign(Interpreter& awk, Value& cell, double value) {
  if (cell.has(kPartOfRecord | T_ARRAY | T_FUNC)) [[unlikely]] {
    assign_slowly(awk, cell, value);
  } else {
    store_number(cell, value);
  }
}

// Operands.

inline double number_of(Interpreter& awk, const Node* node) {
  Value& cell = evaluate(awk, node);
  const double value = Variables::number(cell);
  release(awk, cell);
  return value;
}

inline bool is_true(Interpreter& awk, const Node* condition) {
  return &evaluate(awk, condition) == &awk.true_cell;
}

// A temporary with this string.
Held working_copy(Interpreter& awk, std::string_view value);

// A cell with the present string of another, which no later evaluation can change.
Held snapshot(Interpreter& awk, Value& cell);

// Results.

inline Value& truth(Interpreter& awk, bool value) { return value ? awk.true_cell : awk.false_cell; }

inline Value& new_number(Interpreter& awk, double value) {
  Value& cell = awk.variables.pool.gtemp("number");
  store_number(cell, value);
  return cell;
}

Value& new_string(Interpreter& awk, std::string_view value);

}  // namespace velmora::awk
