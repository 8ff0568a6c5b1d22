// What the grammar's actions do: make nodes, compile constant patterns, define functions.
#pragma once

#include <optional>
#include <string_view>

#include "awk/data/record.h"
#include "awk/data/variables.h"
#include "awk/diagnostics.h"
#include "awk/syntax/source.h"
#include "awk/syntax/tree.h"

namespace velmora::awk {

class Builder {
 public:
  Builder(Program& program, const Source& source, Variables& variables, Record& record,
          Diagnostics& diagnostics)
      : program_(program),
        source_(source),
        variables_(variables),
        record_(record),
        diagnostics_(diagnostics) {}

  Node* mknode(Op op, Node* a = nullptr, Node* b = nullptr, Node* c = nullptr, Node* d = nullptr);
  Node* value_node(Value* cell, Op op = Op::Leaf);
  Node* record_node() { return value_node(&record_.fld_cell(0)); }
  Node* parameter(std::size_t index);
  Node* builtin(Builtin function, Node* arguments);
  Node* call(Value* function, Node* arguments);
  Node* redirected(Op op, Node* operand, Redirection redirection, Node* name);
  Node* range_stmt(Node* start, Node* end, Node* action);
  Node* print_record() { return mknode(Op::Print, record_node()); }

  // A node with a pattern, which is compiled now if it is a literal or a constant.
  Node* matching(Op op, const char* literal, Node* b, Node* c = nullptr);
  Node* matching(Op op, Node* pattern, Node* b, Node* c = nullptr);

  // The node, compared with the empty value unless it is a condition already; and in any case.
  Node* as_condition(Node* node);
  Node* not_null(Node* node) { return mknode(Op::Ne, node, value_node(&variables_.null_cell)); }

  // Makes a variable an array. A parameter has to wait until the program runs.
  Node* make_array(Node* node);

  static Node* expr_to_stmt(Node* node);
  static Node* link_lists(Node* first, Node* second);

  // The steps of a definition: its name, its parameters, its body.
  void set_funcname(const Value& name);
  void begin_function(const Node* parameters);
  void define_func(Value& name, const Node* body);

  bool in_function() const { return in_function_; }

  // The place of a name among the parameters of the function whose body is being read.
  std::optional<std::size_t> param_index(std::string_view name) const;

 private:
  Node* with_machine(Node* node, std::string_view pattern);

  Program& program_;
  const Source& source_;
  Variables& variables_;
  Record& record_;
  Diagnostics& diagnostics_;
  bool in_function_ = false;
  const Node* current_parameters_ = nullptr;
};

}  // namespace velmora::awk
