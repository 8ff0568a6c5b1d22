#include "sort/run_files.h"

#include <unistd.h>

#include <utility>

#include "platform/temporary.h"
#include "sort/options.h"

namespace velmora::sort {
namespace {

// "aa", "ab" and so on, and after "zz" as many letters as it takes.
std::string letters(std::uint64_t serial) {
  constexpr int kLetters = 26;
  std::string text;
  for (; serial > 0 || text.size() < 2; serial /= kLetters) {
    text.insert(text.begin(), static_cast<char>('a' + serial % kLetters));
  }
  return text;
}

}  // namespace

RunFiles::RunFiles(std::string_view directory) {
  if (!try_directory(directory) && !try_directory("/tmp")) {
    fail(kTrouble, ":572:Cannot locate temporary file: %s\n", strerror(errno));
  }
}

Output RunFiles::newfile() {
  std::string name;
  Descriptor file = create(name);
  if (!file) fail(kTrouble, kCannotCreate, name, strerror(errno));
  names_.push_back(std::move(name));
  return Output(Writer(std::move(file)));
}

void RunFiles::remove_oldest(std::size_t count) {
  for (; count > 0; --count) {
    unlink(name(0));
    names_.pop_front();
  }
}

bool RunFiles::try_directory(std::string_view directory) {
  prefix_ = formatted("%s/stm%.5u", directory, getpid());
  serial_ = 0;
  // The names are made by putting a slash after the directory, so an empty one means the root.
  return can_create_in(directory.empty() ? "/" : std::string(directory).c_str());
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
