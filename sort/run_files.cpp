#include "sort/run_files.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <utility>

#include "platform/interrupt.h"
#include "platform/temporary.h"
#include "sort/options.h"

namespace velmora::sort {
namespace {

constinit std::atomic<const RunFiles*> live_files = nullptr;

// "aa", "ab" and so on, and after "zz" as many letters as it takes.
std::string letters(std::uint64_t serial) {
  constexpr int kLetters = 26;
  std::string text;
  for (; serial > 0 || text.size() < 2; serial /= kLetters) {
    text.insert(text.begin(), static_cast<char>('a' + serial % kLetters));
  }
  return text;
}

bool is_ignored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

RunFiles::RunFiles(std::string_view directory) {
  const SignalBlock block;
  if (!try_directory(directory) && !try_directory("/tmp")) {
    fail(kTrouble, ":572:Cannot locate temporary file: %s\n", strerror(errno));
  }
  live_files = this;
  for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) {
    if (signal == SIGPIPE || !is_ignored(signal)) std::signal(signal, term);
  }
}

RunFiles::~RunFiles() {
  remove_oldest(size());
  live_files = nullptr;
}

Output RunFiles::newfile() {
  const SignalBlock block;
  std::string name;
  Descriptor file = create(name);
  if (!file) fail(kTrouble, kCannotCreate, name, strerror(errno));
  names_.push_back(std::move(name));
  return Output(Writer(std::move(file)));
}

void RunFiles::remove_oldest(std::size_t count) {
  for (; count > 0; --count) {
    const SignalBlock block;
    unlink(name(0));
    names_.pop_front();
  }
}

// Nothing is left to do but this, so the handler does it itself, wherever the command is waiting.
void RunFiles::term(int) {
  if (const RunFiles* const files = live_files) {
    for (const std::string& name : files->names_) unlink(name.c_str());
  }
  _exit(kTrouble);
}

bool RunFiles::try_directory(std::string_view directory) {
  prefix_ = formatted("%s/stm%.5u", directory, getpid());
  std::string name;
  const Descriptor probe = create(name);
  if (probe) unlink(name.c_str());
  serial_ = 0;
  return static_cast<bool>(probe);
}

// Passes over the names that are taken.
Descriptor RunFiles::create(std::string& name) {
  for (;;) {
    name = prefix_ + letters(serial_++);
    Descriptor file = create_exclusively(name.c_str());
    if (file || errno != EEXIST) return file;
  }
}

}  // namespace velmora::sort
