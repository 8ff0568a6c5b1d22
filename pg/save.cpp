#include "pg/save.h"

#include <unistd.h>

#include "pg/signals.h"
#include "platform/message.h"

namespace velmora::pg {
namespace {

// Opens the file without emptying it, and never if it is the input.
Descriptor open_target(const std::string& name, const Input& input, struct stat& status) {
  Descriptor file;
  do {
    act_on_signals();
    file = open_interruptibly(name.c_str(), O_WRONLY | O_CREAT);
  } while (!file && errno == EINTR);
  if (!file || fstat(file.get(), &status) != 0) return {};
  if (!input.is_file(FileId(status))) return file;
  errno = ETXTBSY;
  return {};
}

}  // namespace

void save_input(Pager& pager, Input& input, const std::string& name) {
  struct stat status {};
  Descriptor file = open_target(name, input, status);
  if (!file) {
    error(pager, message_text(":396:Cannot open %s: %s", name, strerror(errno)));
    return;
  }
  pager.line.kill_line();
  pager.line.sopr(gettxt(":397", "saving file "));
  pager.line.sopr(name);
  pager.terminal.out().flush();

  // The file is emptied only when the whole input is at hand: the pipe may be fed from it.
  input.save_pipe();
  const bool saved = input.fault().empty() &&
                     (!S_ISREG(status.st_mode) || ftruncate(file.get(), 0) == 0) &&
                     input.copy_file(file.get()) && file.close() && input.fault().empty();
  if (saved) {
    error(pager, gettxt(":398", "saved"));
    return;
  }
  error(pager, input.fault().empty() ? message_text(kWriteError, strerror(errno)) : input.fault());
  pager.failed = true;
}

}  // namespace velmora::pg
