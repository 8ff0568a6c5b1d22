// Calls of the program's own functions.

#include <utility>

#include "awk/data/table.h"
#include "awk/run/evaluate.h"

namespace velmora::awk {
namespace {

constexpr std::size_t ARGS_MAX = 30;  // arguments and parameters together
constexpr std::string_view kNoMoreFrames = ":52:Out of space for stack frames in %s";

std::size_t parameter_count(const Value& function) {
  return static_cast<std::size_t>(function.num);
}

void check_counts(Interpreter& awk, const Value& function, std::size_t ncall) {
  const std::size_t ndef = parameter_count(function);
  trace("calling %s, %d args (%d in defn), fp=%d\n", function.name, ncall, ndef,
        awk.frame_stack.size());
  if (ncall > ndef && ncall == 1) {
    awk.diagnostics.warning(":48:Function %s called with 1 arg, uses only %d", function.name, ndef);
  } else if (ncall > ndef) {
    awk.diagnostics.warning(":49:Function %s called with %d args, uses only %d", function.name,
                            ncall, ndef);
  }
  // The sum is what counts: 15 arguments to a function of 16 parameters make 31 and are refused,
  // though such a call would push only 16 cells.
  if (ncall + ndef > ARGS_MAX) {
    fatal(":50:Function %s has %d arguments, limit %d", function.name, ncall + ndef, ARGS_MAX);
  }
}

Value& copycell(Interpreter& awk, const Value& cell) {
  Value& copy = awk.variables.pool.gtemp("copycell");
  if (!cell.name.empty()) copy.name = cell.name;
  if (cell.has(T_STR)) tostring(copy, cell.str);
  copy.num = cell.num;
  // Set last, so that it overrides whatever tostring() did to the flags, and masked, so that the
  // copy takes over nothing but the scalar bits.
  copy.flags = cell.flags & kScalar;
  return copy;
}

// Serves a parameter that the call gives no argument for, which is how awk programs get local
// variables.
Value& new_local(Interpreter& awk) {
  Value& local = awk.variables.pool.gtemp("nullargs");
  local.flags = kScalar | T_KEEP;
  local.str = "";
  return local;
}

// Whether a cell is a variable, a parameter or an element, and so could take over an array.
bool is_variable(const Interpreter& awk, const Value& cell) {
  // A parameter's cell comes from gtemp() too, but push() holds it. The hold count thus tells it
  // from the unheld result of an expression, which has no variable behind it.
  return !cell.has(T_CONST | kPartOfRecord) && (!cell.temporary || cell.holds > 0) &&
         &cell != &awk.true_cell && &cell != &awk.false_cell;
}

void push(Interpreter& awk, Argument argument) {
  awk.argument_stack.push_back(argument);
  ++argument.cell->holds;
  if (argument.origin != nullptr) ++argument.origin->holds;
}

void push_argument(Interpreter& awk, const Value& function, const Node& node, std::size_t index) {
  trace("evaluate args[%d], fp=%d:\n", index, awk.frame_stack.size());
  Value& value = evaluate(awk, &node);
  trace("args[%d]: %s %f <%s>, t=%o\n", index, value.name, value.num,
        value.has(T_ARRAY) ? "(array)" : value.str, value.flags);
  if (value.has(T_FUNC)) {
    fatal(":51:Cannot use function %s as argument in %s", value.name, function.name);
  }
  // An array goes by reference: the function works on the caller's own cell, so there is no origin
  // to update afterwards.
  if (value.has(T_ARRAY)) return push(awk, {&value, nullptr});
  push(awk, {&copycell(awk, value), is_variable(awk, value) ? &value : nullptr});
  release(awk, value, "callargs");
}

void let_go(Interpreter& awk, Value& cell) {
  --cell.holds;
  release(awk, cell, "fp->args");
}

// A scalar that the function has used as an array becomes that array in the caller too. The table
// of one that has become an array meanwhile may be in use, so it stays and gets the elements.
void pop_arguments(Interpreter& awk, std::size_t first) {
  for (std::size_t i = first; i < awk.argument_stack.size(); ++i) {
    const auto [cell, origin] = awk.argument_stack[i];
    // With `function f(a) { a[1] = 2 }` and an unused x, f(x) passes a scalar copy. The body turns
    // the copy into an array, and the swap below hands its elements to x, so x[1] is 2 after the
    // call.
    if (origin != nullptr && cell->has(T_ARRAY)) {
      makesymtab(awk.variables.pool, *origin);
      std::swap(*origin->table, *cell->table);
    }
    let_go(awk, *cell);
    if (origin != nullptr) let_go(awk, *origin);
  }
  awk.argument_stack.resize(first);
}

void push_frame(Interpreter& awk, const Frame& frame) {
  // A vector keeps its capacity when it is emptied, so this holds only until the first frame of
  // the run has been stored.
  const bool first_call = awk.frame_stack.capacity() == 0;
  allocating([&] { awk.frame_stack.push_back(frame); },
             first_call ? ":47:Out of space for stack frames calling %s" : kNoMoreFrames,
             frame.func->name);
}

}  // namespace

// The arguments are evaluated before the new frame is pushed, because x_arg() must still find the
// caller's parameters while they are. A call inside an argument puts its own cells above those
// already pushed and cuts the stack back to its own `first`, so ours stay in place.
Value& x_call(Interpreter& awk, const Node& node) {
  const Value& function = *node.cell;
  if (!function.has(T_FUNC)) fatal(":46:Calling undefined function %s", function.name);
  check_counts(awk, function, list_length(node.args[0]));

  const std::size_t first = awk.argument_stack.size();
  std::size_t count = 0;
  for (const Node* argument = node.args[0]; argument != nullptr; argument = argument->link) {
    push_argument(awk, function, *argument, count++);
  }
  for (; count < parameter_count(function); ++count) push(awk, {&new_local(awk), nullptr});

  Value& retval = awk.variables.pool.gtemp("retval");
  push_frame(awk, {&function, first, &retval});
  trace("start exec of %s, fp=%d\n", function.name, awk.frame_stack.size());
  // The Flow is dropped here. For a `return`, x_return() has already put the value into retval
  // through the frame.
  execute(awk, function.body);
  trace("finished exec of %s, fp=%d\n", function.name, awk.frame_stack.size());
  awk.frame_stack.pop_back();
  pop_arguments(awk, first);
  trace("%s returns %g |%s| %o\n", function.name, retval.num, retval.str, retval.flags);
  return retval;
}

Value& x_arg(Interpreter& awk, const Node& node) {
  const Frame& frame = awk.frame_stack.back();
  trace("arg(%d), fp->nargs=%d\n", node.index, parameter_count(*frame.func));
  // Needs a frame on the stack. If the frame's parameters begin at 3, the one with index 1 is
  // argument_stack[4].
  return *awk.argument_stack[frame.args + node.index].cell;
}

void x_return(Interpreter& awk, const Node& node) {
  if (node.args[0] == nullptr) return;
  const Held value = hold(awk, node.args[0]);
  // The frame is looked up only after the expression has run, since calls in it may grow
  // frame_stack and move its elements.
  copy_value(awk, *value, *awk.frame_stack.back().retval);
}

void out_of_stack(const Interpreter& awk) {
  fatal(kNoMoreFrames, awk.frame_stack.empty() ? "execute" : awk.frame_stack.back().func->name);
}

}  // namespace velmora::awk
