// All that a run consists of, and the running of a program.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "awk/data/record.h"
#include "awk/data/variables.h"
#include "awk/diagnostics.h"
#include "awk/io/input.h"
#include "awk/io/streams.h"
#include "awk/regex/dfa.h"
#include "awk/syntax/source.h"
#include "awk/syntax/tree.h"
#include "platform/stack.h"
#include "platform/writer.h"

namespace velmora::awk {

// A parameter of a call in progress. The call holds both cells.
struct Argument {
  Value* cell;    // a copy, a local variable, or the caller's array
  Value* origin;  // the caller's variable that a copy was made of, or null
};

struct Frame {
  const Value* func;
  std::size_t args;  // where its parameters begin in the argument stack
  Value* retval;
};

struct Interpreter {
  Writer out = Writer::standard_output();
  Source source;
  Variables variables;
  Diagnostics diagnostics{source, variables, out};
  DfaCache patterns;
  Record record{variables, patterns};
  std::shared_ptr<RecordReader> standard_input = std::make_shared<RecordReader>(STDIN_FILENO);
  Input input{variables, diagnostics, *standard_input};
  Streams streams{diagnostics, standard_input, out};

  Value true_cell;
  Value false_cell;
  std::vector<bool> range_state;  // whether the input is inside each range pattern
  std::vector<Frame> frame_stack;
  std::vector<Argument> argument_stack;
  StackLimit stack_limit;
  std::uint32_t random_state = 1;
};

// Runs BEGIN, the items for each record and END, and closes the streams.
void run_program(Interpreter& awk, const Program& program);

}  // namespace velmora::awk
