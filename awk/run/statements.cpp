// The program's three parts, its items, and the statements that steer it.

#include "awk/data/numbers.h"
#include "awk/data/table.h"
#include "awk/run/evaluate.h"

namespace velmora::awk {
namespace {

// Enough for calls that nest some hundred thousand deep. Only what is used of it takes memory.
constexpr std::size_t kLargeStack = std::size_t{256} << 20;

// Without functions, a program of no more nodes than this cannot go deep.
constexpr std::size_t kShallowProgram = 500;

// Thrown by `exit`, which may have to leave any number of calls and expressions.
struct ExitJump {};

bool ends_loop(Flow flow) { return flow != Flow::Normal && flow != Flow::Continue; }

// What a loop passes on of the jump that ended it.
Flow after_loop(Flow flow) { return flow == Flow::Break ? Flow::Normal : flow; }

Flow x_pastat2(Interpreter& awk, const Node& node) {
  if (!awk.range_state[node.index] && !is_true(awk, node.args[0])) return Flow::Normal;
  awk.range_state[node.index] = !is_true(awk, node.args[1]);
  return execute(awk, node.args[2]);
}

Flow x_do(Interpreter& awk, const Node& node) {
  do {
    if (const Flow flow = execute(awk, node.args[0]); ends_loop(flow)) return after_loop(flow);
  } while (is_true(awk, node.args[1]));
  return Flow::Normal;
}

Flow x_for(Interpreter& awk, const Node& node) {
  const auto [first, condition, step, body] = node.args;
  for (execute(awk, first); condition == nullptr || is_true(awk, condition); execute(awk, step)) {
    if (const Flow flow = execute(awk, body); ends_loop(flow)) return after_loop(flow);
  }
  return Flow::Normal;
}

// Visits the elements that were there at the start and have not been deleted since.
Flow x_in(Interpreter& awk, const Node& node) {
  Value& variable = evaluate(awk, node.args[0]);
  const HashTable& table = existing_table(evaluate(awk, node.args[1]));
  for (const Held& element : entries(awk.variables.pool, table)) {
    if (element->temporary) continue;
    setsval(variable, element->name);
    if (const Flow flow = execute(awk, node.args[2]); ends_loop(flow)) return after_loop(flow);
  }
  return Flow::Normal;
}

[[noreturn]] void x_exit(Interpreter& awk, const Node& node) {
  constexpr int kStatusBits = 0xff;
  if (node.args[0] != nullptr) {
    awk.diagnostics.errorflag =
        static_cast<int>(to_integer(number_of(awk, node.args[0])) & kStatusBits);
  }
  throw ExitJump{};
}

// Not inline, which keeps the way to an expression short.
[[gnu::noinline]] Flow execute_statement(Interpreter& awk, const Node& node) {
  awk.diagnostics.current_line = node.line;
  switch (node.op) {
    case Op::Pastat:
      if (node.args[0] != nullptr && !is_true(awk, node.args[0])) break;
      return execute(awk, node.args[1]);
    case Op::Pastat2: return x_pastat2(awk, node);
    case Op::If: return execute(awk, is_true(awk, node.args[0]) ? node.args[1] : node.args[2]);
    case Op::Do: return x_do(awk, node);
    case Op::For: return x_for(awk, node);
    case Op::In: return x_in(awk, node);
    case Op::Break: return Flow::Break;
    case Op::Continue: return Flow::Continue;
    case Op::Next: return Flow::Next;
    case Op::Return: x_return(awk, node); return Flow::Return;
    case Op::Exit: x_exit(awk, node);
    case Op::Print: x_print(awk, node); break;
    case Op::Printf: x_printf(awk, node); break;
    case Op::Delete: x_delete(awk, node); break;
    case Op::Close: x_close(awk, node); break;
    default: fatal(kIllegalStatement);  // a variable or a constant by itself
  }
  return Flow::Normal;
}

void read_records(Interpreter& awk, const Program& program) {
  if (program.item_list == nullptr && program.end_list == nullptr) return;
  while (awk.input.rec_next(awk.record)) execute(awk, program.item_list);
}

void until_exit(Interpreter& awk, auto part) {
  try {
    part();
  } catch (const ExitJump&) {
    awk.frame_stack.clear();
  }
}

void x_program(Interpreter& awk, const Program& program) {
  until_exit(awk, [&] {
    if (execute(awk, program.begin_list) != Flow::Normal) {
      fatal(":44:Illegal break, continue or next from BEGIN");
    }
    read_records(awk, program);
  });
  until_exit(awk, [&] {
    // A `continue` goes back for whatever input ARGV names by now.
    for (Flow flow; (flow = execute(awk, program.end_list)) != Flow::Normal;) {
      if (flow != Flow::Continue) fatal(":45:Illegal break or next from END");
      read_records(awk, program);
    }
  });
}

}  // namespace

Flow execute(Interpreter& awk, const Node* list) {
  check_signals();
  for (; list != nullptr; list = list->link) {
    if (has_handler(list->op)) {
      release(awk, evaluate(awk, list), "execute");
    } else if (const Flow flow = execute_statement(awk, *list); flow != Flow::Normal) {
      return flow;
    }
  }
  return Flow::Normal;
}

void run_program(Interpreter& awk, const Program& program) {
  awk.true_cell.num = 1;
  awk.range_state.resize(program.range_count);
  if (program.has_functions || program.nodes.size() > kShallowProgram) {
    run_on_large_stack(kLargeStack, [&](StackLimit limit) {
      awk.stack_limit = limit;
      x_program(awk, program);
    });
  } else {
    x_program(awk, program);
  }
  awk.streams.close_all();
}

}  // namespace velmora::awk
