#include "sh/program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/process.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/here_document.h"
#include "sh/redirect.h"
#include "sh/search_path.h"
#include "sh/startup.h"
#include "sh/state.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

struct ExecFailure {
  int error;
  Text text;
};

// After any other, the search goes on.
constexpr ExecFailure kFinalFailures[] = {
    {E2BIG, {"qvsyserr:10", "Arg list too long"}},
    {ENOMEM, {":501", "Too big"}},
    {ETXTBSY, {":500", "Text busy"}},
    {ELIBACC, {":518", "Cannot access a needed shared library"}},
    {ELIBBAD, {"qvsyserr:87", "Accessing a corrupted shared library"}},
    {ELIBSCN, {"qvsyserr:88", ".lib section in a.out corrupted"}},
    {ELIBMAX, {":519", "Attempting to link in too many libs"}},
};

constexpr std::uint16_t kTolk2Magics[] = {0x0163, 0x0166, 0x6301, 0x6601};
constexpr std::uint16_t kCoffMagics[] = {
    0x0142, 0x0143, 0x0148, 0x0149, 0x014a, 0x0150, 0x0151, 0x0152, 0x0158, 0x015d,
    0x0160, 0x0162, 0x0168, 0x0169, 0x0170, 0x0171, 0x0172, 0x0178, 0x017d, 0x0180,
    0x0182, 0x0088, 0x0089, 0x0144, 0x0145, 0x0146, 0x0147, 0x6001, 0x6201};

std::string first_bytes(const Descriptor& file) {
  constexpr std::size_t kBytesExamined = 32;
  std::string bytes(kBytesExamined, '\0');
  bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(read_fully_at(file.get(), bytes, 0), 0)));
  return bytes;
}

bool is_text(std::string_view start) {
  return std::ranges::all_of(start, [](unsigned char c) { return c != 0 && c < 0x80; });
}

// `start` is not empty; its second byte may be the NUL that ends it.
std::string_view binary_kind(const std::string& start) {
  const int magic =
      static_cast<unsigned char>(start[0]) << 8 | static_cast<unsigned char>(start[1]);
  if (std::ranges::count(kTolk2Magics, magic) != 0) return "tolk2 executable";
  if (start.starts_with("\177ELF")) return "ELF executable";
  if (std::ranges::count(kCoffMagics, magic) != 0) return "cross-compiler COFF executable";
  return "Non-ASCII shell script (may be cross-compiler object)";
}

// Whether the system is likely to execute the file itself.
bool is_program(const std::string& path) {
  if (can_execute(path.c_str()) != Access::Granted) return false;
  const Descriptor file = open_file(path.c_str(), O_RDONLY);
  const std::string start = first_bytes(file);
  return !file || start.starts_with("#!") || !is_text(start);
}

// Returns only if it is no regular file.
void run_as_script(const std::string& path, Arguments argv) {
  Descriptor file = checked_open(path.c_str());
  struct stat status {};
  if (fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode)) return;
  const std::string start = first_bytes(file);
  if (!is_text(start)) fatal_error(kShell, path, {{}, binary_kind(start)});
  restart_with_script(std::move(file), path, argv);
}

int try_execve(const char* path, Arguments argv, char* const* environment) {
  const AboutToExecute last_moment;
  execve(path, argv.data(), environment);
  return errno;
}

// Returns if the search may go on; tells whether there was a file that could not be executed.
bool exec_candidate(const std::string& path, Arguments argv, char* const* environment) {
  // If this process goes on, as a script or after a failure, its functions need their documents.
  if (owns_heredocs() && is_program(path)) remove_heredocs();
  const int error = try_execve(path.c_str(), argv, environment);
  if (error == ENOEXEC) run_as_script(path, argv);
  const auto* const failure = std::ranges::find(kFinalFailures, error, &ExecFailure::error);
  if (failure != std::end(kFinalFailures)) fatal_error(kShell, path, failure->text);
  return error != ENOENT;
}

}  // namespace

void exec_along_path(Arguments argv, int position) {
  const std::string_view name = argv.front();
  ColonList directories(search_path_for(name));
  char* const* const environment = build_environment();

  bool refused = position > 0 && exec_candidate(path_at(position, name), argv, environment);
  while (const auto directory = directories.next()) {
    refused |= exec_candidate(path_candidate(*directory, name), argv, environment);
  }
  fatal_error(kShell, name, refused ? kCannotExecute : kNotFound);
}

std::optional<pid_t> spawn_program(Arguments argv, int position) {
  if (position == 0 && shell_flags.restricted) return std::nullopt;
  return start_program(path_at(position, argv.front()).c_str(), argv.data(),
                       {.environment = build_environment()});
}

}  // namespace velmora::sh
