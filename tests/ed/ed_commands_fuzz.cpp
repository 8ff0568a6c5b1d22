// Pipes arbitrary commands to an editor in restricted mode, in an empty directory with one file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "ed/session.h"
#include "platform/charset.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxScriptSize = 4096;  // any pipe holds so much
constexpr std::string_view kText = "<:t-4 s20:>\none\n\ttwo two\n\nthr\xc3\xa9\x65\nfour\x01\xff\n";

void enter_empty_directory() {
  static char directory[] = "/tmp/ed_fuzz.XXXXXX";
  static const bool made = mkdtemp(directory) != nullptr;
  if (!made || chdir(directory) != 0) std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::filesystem::remove(entry);
  }
}

void obey(std::string_view script) {
  const std::filesystem::path previous = std::filesystem::current_path();
  enter_empty_directory();
  std::optional<Pipe> pipe = make_pipe();
  if (!pipe || !write_all(pipe->write_end.get(), script) ||
      dup2(pipe->read_end.get(), STDIN_FILENO) < 0 ||
      !write_all(open_file("f", O_WRONLY | O_CREAT).get(), kText)) {
    std::abort();
  }
  pipe.reset();
  set_locale(LC_CTYPE, script.size() % 2 == 0 ? "C" : "C.UTF-8");
  edit({.rflg = true, .file = "f"}, Writer(open_file("/dev/null", O_WRONLY)));
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace velmora::ed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size <= velmora::ed::kMaxScriptSize) {
    velmora::ed::obey({reinterpret_cast<const char*>(data), size});
  }
  return 0;
}
