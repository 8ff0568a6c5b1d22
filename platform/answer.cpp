#include "platform/answer.h"

#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/message.h"
#include "platform/text.h"

namespace velmora {

Answer read_answer(std::string_view line_ends) {
  Answer answer;
  char byte = 0;
  for (bool first = true; !answer.complete; first = false) {
    const ssize_t count = read_some(STDIN_FILENO, {&byte, 1});
    if (count < 0) {
      pfmt(Severity::Error, kReadError, kStandardInputName, strerror(errno));
      return {.failed = true};
    }
    if (count == 0) break;
    if (first) answer.yes = byte == 'y';
    answer.complete = is_one_of(byte, line_ends);
  }
  return answer;
}

}  // namespace velmora
