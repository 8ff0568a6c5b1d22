/*
 * Feeds the inline readers one block at a time. refill stays within the current file, and
 * find_more opens the next one when that runs dry, so a last line without a newline is not joined
 * to the next file's first.
 */
#include "sed/input.h"

#include <unistd.h>

#include <algorithm>

namespace velmora::sed {

Input::Input(Arguments files) : files_(files), file_(files.empty() ? STDIN_FILENO : -1) {}

bool Input::find_more() {
  while (!refill()) {
    if (files_.empty()) return false;
    open_next();
  }
  return true;
}

void Input::open_next() {
  name_ = files_.front();
  files_ = files_.subspan(1);
  file_ = open_file(name_, O_RDONLY);
  if (!file_) report(kCannotOpen);
}

// Reads on in the current file; false at its end.
bool Input::refill() {
  // A block of nothing but NUL bytes leaves unread_ empty, so the loop reads on.
  while (file_ && unread_.empty()) {
    char* const block = block_.get();
    const ssize_t count = read_some(file_.get(), {block, kBlockSize});
    if (count <= 0) {
      if (count < 0) report(kReadError);
      file_.reset();
      break;
    }
    unread_ = {block, block + count};
    if (unread_.find('\0') != std::string_view::npos) {
      unread_ = {block, std::remove(block, block + count, '\0')};
    }
  }
  return !unread_.empty();
}

void Input::report(std::string_view message) {
  pfmt(Severity::Error, message, name_, strerror(errno));
  failed_ = true;
}

}  // namespace velmora::sed
