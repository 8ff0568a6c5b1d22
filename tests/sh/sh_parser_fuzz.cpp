// Parses any text as a script and writes the tree back as shell text. Nothing is run.

#include "sh/parser.h"
#include "tests/sh/fuzzing.h"

using namespace velmora::sh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz(data, size, [](std::string_view script) {
    InputSource input(script);
    ParseTree tree;
    parse_all(input, tree);
    print_function("f", tree);
  });
}
