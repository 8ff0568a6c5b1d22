/*
 * Builds the syntax tree for the parser's actions and keeps track of the function being defined.
 * Nodes come from mknode(), which the other makers call before they fill in the extra fields of
 * their kind. A definition runs through set_funcname(), begin_function() and define_func() in that
 * order; between the last two, param_index() can find the parameters. Mistakes in the use of names
 * go to `diagnostics_` and building goes on.
 */
#include "awk/syntax/builder.h"

#include "awk/data/table.h"

namespace velmora::awk {

// The nodes live in a deque that grows at its end, so pointers to earlier nodes stay valid. The
// line is the one the source has reached, which a token read ahead may have moved on.
Node* Builder::mknode(Op op, Node* a, Node* b, Node* c, Node* d) {
  Node* const node =
      allocating([this] { return &program_.nodes.emplace_back(); }, kOutOfSpace, "nodealloc");
  node->op = op;
  node->line = source_.source_line;
  node->args = {a, b, c, d};
  return node;
}

Node* Builder::value_node(Value* cell, Op op) {
  Node* const node = mknode(op);
  node->cell = cell;
  return node;
}

Node* Builder::parameter(std::size_t index) {
  Node* const node = mknode(Op::Arg);
  node->index = index;
  return node;
}

// A call without arguments works on `$0`, so `length` means `length($0)`.
Node* Builder::builtin(Builtin function, Node* arguments) {
  Node* const node = mknode(Op::Bltin, arguments != nullptr ? arguments : record_node());
  node->function = function;
  return node;
}

Node* Builder::call(Value* function, Node* arguments) {
  Node* const node = mknode(Op::Call, arguments);
  node->cell = function;
  return node;
}

Node* Builder::redirected(Op op, Node* operand, Redirection redirection, Node* name) {
  Node* const node = mknode(op, operand, name);
  node->redirection = redirection;
  return node;
}

Node* Builder::range_stmt(Node* start, Node* end, Node* action) {
  Node* const node = mknode(Op::Pastat2, start, end, action);
  // Ranges are numbered from 0, and `range_count` ends as their total.
  node->index = program_.range_count++;
  return node;
}

Node* Builder::matching(Op op, const char* literal, Node* b, Node* c) {
  return with_machine(mknode(op, nullptr, b, c), literal);
}

Node* Builder::matching(Op op, Node* pattern, Node* b, Node* c) {
  // The text of a constant is known now, so its machine is built once and `args[0]` stays null.
  // Any other pattern keeps its node, to be evaluated at run time.
  if (pattern->op != Op::Leaf || !pattern->cell->has(T_CONST)) return mknode(op, pattern, b, c);
  return with_machine(mknode(op, nullptr, b, c), pattern->cell->str);
}

Node* Builder::with_machine(Node* node, std::string_view pattern) {
  // These two ask only whether the pattern occurs; the other operations also need the place of the
  // match.
  const bool anywhere = node->op == Op::Match || node->op == Op::NotMatch;
  node->machine = makedfa(pattern, anywhere ? Anchor::Anywhere : Anchor::Start);
  return node;
}

Node* Builder::as_condition(Node* node) {
  switch (node->op) {
    case Op::And:
    case Op::Bor:
    case Op::Not:
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: return node;
    // Even a match or an `in` test is wrapped here, as `node != null_cell`.
    default: return not_null(node);
  }
}

Node* Builder::make_array(Node* node) {
  if (node->op != Op::Leaf) return node;
  Value& cell = *node->cell;
  if (cell.has(T_FUNC)) {
    diagnostics_.syntax_error(":38:%s is a function, not an array", cell.name);
  } else if (!cell.has(T_ARRAY)) {
    makesymtab(variables_.pool, cell);
  }
  return node;
}

// Only a trace shows the value of a statement, so `i++` need not keep the old one otherwise.
Node* Builder::expr_to_stmt(Node* node) {
  if (debug_level != 0) return node;
  if (node->op == Op::PostIncr) node->op = Op::PreIncr;
  if (node->op == Op::PostDecr) node->op = Op::PreDecr;
  return node;
}

// Only the head's `last` is kept up to date, so both arguments must be heads of their lists.
// Joining then takes no walk along the chain.
Node* Builder::link_lists(Node* first, Node* second) {
  if (first == nullptr) return second;
  if (second != nullptr) {
    first->last->link = second;
    first->last = second->last;
  }
  return first;
}

void Builder::set_funcname(const Value& name) {
  if (name.has(T_ARRAY)) {
    diagnostics_.syntax_error(":99:%s is an array, not a function", name.name);
  } else if (name.has(T_FUNC)) {
    diagnostics_.syntax_error(":100:You cannot define function %s more than once", name.name);
  }
  diagnostics_.current_function_name = name.name;
}

void Builder::begin_function(const Node* parameters) {
  in_function_ = true;
  current_parameters_ = parameters;
}

void Builder::define_func(Value& name, const Node* body) {
  diagnostics_.current_function_name = {};
  // Reset before the check below can return, or later names would still be looked up as
  // parameters.
  in_function_ = false;
  if (name.has(T_ARRAY)) {
    diagnostics_.syntax_error(":39:`%s' is an array name and a function name", name.name);
    return;
  }
  const std::size_t count = list_length(current_parameters_);
  // Replaces all earlier flags: from here on the cell is a function, with its parameter count in
  // `num`.
  name.flags = T_FUNC;
  name.body = body;
  name.num = static_cast<double>(count);
  program_.has_functions = true;
  trace("defining func %s (%d args)\n", name.name, count);
}

std::optional<std::size_t> Builder::param_index(std::string_view name) const {
  // `current_parameters_` still points to the old list after a definition, so the flag has to be
  // checked first.
  if (!in_function_) return std::nullopt;
  std::size_t index = 0;
  for (const Node* node = current_parameters_; node != nullptr; node = node->link, ++index) {
    if (node->cell->name == name) return index;
  }
  return std::nullopt;
}

}  // namespace velmora::awk
