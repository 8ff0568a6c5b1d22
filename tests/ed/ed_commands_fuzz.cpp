// Pipes arbitrary commands to an editor in restricted mode, in an empty directory with one file.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "ed/session.h"
#include "platform/charset.h"
#include "tests/support/fuzz.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxScriptSize = 4096;  // any pipe holds so much
constexpr std::size_t kOutputCapacity = 1024;
constexpr std::string_view kText = "<:t-4 s20:>\none\n\ttwo two\n\nthr\xc3\xa9\x65\nfour\x01\xff\n";

void enter_empty_directory() {
  static char directory[] = "/tmp/ed_fuzz.XXXXXX";
  static const bool made = mkdtemp(directory) != nullptr;
  test::require(made && chdir(directory) == 0);
  for (const auto& entry : std::filesystem::directory_iterator(".")) unlink(entry.path().c_str());
}

void obey(std::string script) {
  static const Descriptor start = open_file(".", O_RDONLY);  // where the corpus is sought from
  static const Descriptor nowhere = open_file("/dev/null", O_WRONLY);
  // A key is slow to derive on purpose: it would cost as much as hundreds of other runs.
  std::ranges::replace(script, 'X', 'Y');
  std::ranges::replace(script, 'C', 'D');

  enter_empty_directory();
  std::optional<Pipe> pipe = make_pipe();
  test::require(pipe && write_all(pipe->write_end.get(), script) &&
                dup2(pipe->read_end.get(), STDIN_FILENO) >= 0 &&
                write_all(open_file("f", O_WRONLY | O_CREAT).get(), kText));
  pipe.reset();
  set_locale(LC_CTYPE, script.size() % 2 == 0 ? "C" : "C.UTF-8");
  edit({.rflg = true, .file = "f"}, Writer(nowhere.get(), kOutputCapacity));
  test::require(fchdir(start.get()) == 0);
}

}  // namespace
}  // namespace velmora::ed

// Each run frees large blocks. The sooner they are used again, the fewer fresh pages it touches.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size <= velmora::ed::kMaxScriptSize) {
    velmora::ed::obey({reinterpret_cast<const char*>(data), size});
  }
  return 0;
}
