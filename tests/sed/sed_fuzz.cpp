// The input is a byte that chooses the locale, a script, a form feed and the text to edit. No file
// is read or written, and every script ends. Run it with -close_fd_mask=2 to be spared the
// messages.
#include <sys/mman.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/text.h"
#include "sed/compiler.h"
#include "sed/cycle.h"
#include "tests/support/fuzz.h"

namespace velmora::sed {
namespace {

using test::require;

constexpr int kOutputLimit = 8192;
constexpr std::size_t kOutputBuffer = 256;

bool has(std::string_view script, std::string_view part) {
  return script.find(part) != std::string_view::npos;
}

// The compiler itself would create it. The empty name is standard output.
bool names_output_file(std::string_view script) {
  while (!script.empty()) {
    const std::string_view line = take_until(script, '\n');
    if (has(line.substr(0, line.size() - 1), "w ")) return true;
  }
  return false;
}

// Repetitions ahead of a back-reference can take longer than anyone would wait.
bool may_be_slow(std::string_view script) {
  if (!has(script, "*") && !has(script, "\\{")) return false;
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (has(script, std::string{'\\', digit})) return true;
  }
  return false;
}

// Sends all output to `out`, and puts a command that writes there ahead of every other: once `out`
// fails, no loop goes on.
void confine(Script& script, Writer& out) {
  std::vector<Record> records;
  for (Record& record : script.records) {
    if (record.type == Type::Read) record.operand = std::string();
    if (record.stream != nullptr) record.stream = &out;
    record.target *= 2;
    records.push_back({.type = Type::LineNumber});
    records.push_back(std::move(record));
  }
  script.records = std::move(records);
}

void edit(Script script, std::string_view text) {
  const Descriptor input(memfd_create("input", MFD_CLOEXEC));
  require(input && write_all(input.get(), text));
  std::string name = "/proc/self/fd/" + std::to_string(input.get());
  char* const files[] = {name.data(), name.data()};

  // Nobody reads this pipe, so writing fails when it is full.
  const Pipe pipe = make_pipe().value();
  require(fcntl(pipe.write_end.get(), F_SETFL, O_NONBLOCK) == 0);
  require(fcntl(pipe.write_end.get(), F_SETPIPE_SZ, kOutputLimit) > 0);
  Writer out(pipe.write_end.get(), kOutputBuffer);

  confine(script, out);
  static_cast<void>(execute_files(script, files, out));
}

void fuzz(std::string_view input) {
  const test::LocaleScope locale = test::take_locale(input);
  const std::string_view script = take_until(input, '\f');
  if (names_output_file(script)) return;
  Outputs outputs;
  Compiler compiler(outputs);
  try {
    compiler.compile_script(Source::from_text(script));
    if (!may_be_slow(script)) edit(compiler.finish(), input);
  } catch (const Exit& exit) {
    require(exit.status != 0);
  }
}

}  // namespace
}  // namespace velmora::sed

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  velmora::sed::fuzz({data, size});
  return 0;
}
