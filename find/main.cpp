// find: walks file trees, and evaluates an expression of tests and actions for each file.

#include <algorithm>
#include <ctime>
#include <string_view>

#include "find/compile.h"
#include "find/search.h"
#include "find/status.h"
#include "platform/command.h"
#include "platform/message.h"

namespace velmora::find {
namespace {

bool begins_expression(std::string_view word) {
  return word.starts_with('-') || word == "(" || word == "!";
}

int run(Arguments arguments) {
  const std::time_t now = std::time(nullptr);
  if (now == -1) fail(kFailure, ":240:time() failed: %s\n", strerror(errno));

  const Arguments paths(arguments.begin(), std::ranges::find_if(arguments, begins_expression));
  if (arguments.size() < 2) fail_incorrect_usage(kFailure, kUsage);
  if (paths.empty()) {
    // A word such as "-" has no place in an expression either, and is named like any other.
    if (!is_predicate(arguments.front())) fail_illegal(arguments.front());
    fail_incorrect_usage(kFailure, kUsage);
  }

  Search search(buildexpr(arguments.subspan(paths.size())), now);
  for (const char* path : paths) search.walk(path);
  return search.finish();
}

}  // namespace
}  // namespace velmora::find

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "find", .failure = find::kFailure}, argc, argv, find::run);
}
