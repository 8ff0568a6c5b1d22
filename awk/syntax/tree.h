// The program as the parser hands it to the interpreter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "awk/data/value.h"
#include "awk/io/redirection.h"
#include "awk/regex/dfa.h"

namespace velmora::awk {

// Each with its operands in `args`, and the other fields that it uses. Brackets mark an operand
// that may be missing. A list is a chain through `link`. A condition gives true or false.
enum class Op : std::uint8_t {
  Leaf,      // `cell`
  VarNf,     // `cell`
  Arg,       // `index` of the parameter
  Indirect,  // field number
  Array,     // array, subscript list
  InTest,    // array, subscript list

  // Left, right.
  Add,
  Minus,
  Mult,
  Divide,
  Mod,
  Power,
  Cat,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  And,
  Bor,

  // Target, value.
  Assign,
  AddEq,
  SubEq,
  MultEq,
  DivEq,
  ModEq,
  PowEq,

  // One operand.
  UMinus,
  Not,
  PreIncr,
  PreDecr,
  PostIncr,
  PostDecr,

  // The pattern comes first; it is missing if it was a constant, which `machine` then stands for.
  Match,     // [pattern], subject
  NotMatch,  // likewise
  MatchFcn,  // likewise
  Sub,       // [pattern], replacement, target
  Gsub,      // likewise
  Split,     // [separator], string, array; with neither separator nor `machine`, FS

  CondExpr,  // condition, value if true, value if false
  Call,      // [argument list]; `cell` of the function
  Bltin,     // argument list; `function`
  Index,     // string, string sought
  Substr,    // string, start, [length]
  Sprintf,   // list of format and arguments
  Getline,   // [target], [file or command]; `redirection`

  // Statements. Any of the above but a leaf may serve as one too.
  Pastat,   // [condition], statement list
  Pastat2,  // first condition, last condition, statement list; `index` of the range
  Print,    // list, [file or command]; `redirection`
  Printf,   // likewise
  Delete,   // array, subscript list
  Close,    // name
  If,       // condition, statement, [statement]
  Do,       // statement, condition
  For,      // [statement], [condition], [statement], body; a `while` too
  In,       // variable, array, body
  Break,
  Continue,
  Next,
  Exit,    // [status]
  Return,  // [value]
};

enum class Builtin : std::uint8_t {
  Length,
  Sqrt,
  Exp,
  Log,
  Int,
  System,
  Rand,
  Srand,
  Sin,
  Cos,
  Atan2,
  Toupper,
  Tolower,
};

struct Node {
  Op op;
  Builtin function{};
  Redirection redirection = Redirection::None;
  int line = 0;
  Value* cell = nullptr;
  std::array<Node*, 4> args{};
  Node* link = nullptr;
  std::size_t index = 0;
  std::unique_ptr<Dfa> machine;
  Node* last = this;  // of the list that this node begins
};

inline std::size_t list_length(const Node* list) {
  std::size_t length = 0;
  for (; list != nullptr; list = list->link) ++length;
  return length;
}

struct Program {
  Node* begin_list = nullptr;
  Node* item_list = nullptr;
  Node* end_list = nullptr;
  std::size_t range_count = 0;
  bool has_functions = false;
  std::deque<Node> nodes;
};

}  // namespace velmora::awk
