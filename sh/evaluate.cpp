#include "sh/evaluate.h"

#include "sh/execute.h"
#include "sh/input.h"
#include "sh/memory.h"
#include "sh/parser.h"

namespace velmora::sh {

void eval_string(std::string_view text) {
  const StackScope scope;
  InputSource input(text);
  ParseTree tree;
  parse_all(input, tree);
  run_node(tree.root);
}

void eval_file(Descriptor file, std::string_view name) {
  const StackScope scope;
  ParseTree tree;
  {
    // The file is closed first, or it would be in the way of the commands' own descriptors.
    const Descriptor open_file = std::move(file);
    InputSource input({.fd = open_file.get(), .name = name, .read_size = kFileReadSize});
    parse_all(input, tree);
  }
  run_node(tree.root);
}

}  // namespace velmora::sh
