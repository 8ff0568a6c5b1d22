#include "platform/answer.h"

#include <unistd.h>

#include "platform/descriptor.h"

namespace velmora {

Answer read_answer(std::string_view line_ends) {
  Answer answer;
  char byte = 0;
  for (bool first = true; !answer.complete && read_some(STDIN_FILENO, {&byte, 1}) == 1;
       first = false) {
    if (first) answer.yes = byte == 'y';
    answer.complete = line_ends.find(byte) != std::string_view::npos;
  }
  return answer;
}

}  // namespace velmora
