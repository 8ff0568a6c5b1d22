// expr: evaluates its arguments as an expression.

#include <string>

#include "expr/evaluator.h"
#include "expr/operators.h"
#include "platform/command.h"
#include "platform/writer.h"

namespace velmora::expr {
namespace {

// An empty value or 0 is printed like any other but gives status 1, and a failed write gives 2
// whatever the value is.
int run(Arguments arguments) {
  const std::string value = expres(arguments);
  Writer out = Writer::standard_output();
  out.write_line(value);
  if (!out.finish()) return kTrouble;
  return is_true(value) ? 0 : 1;
}

}  // namespace
}  // namespace velmora::expr

int main(int argc, char** argv) {
  return velmora::run_command({.name = "expr"}, argc, argv, velmora::expr::run);
}
