#include <unistd.h>

#include <string>

#include "sh/builtins/builtins.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/fields.h"
#include "sh/input.h"
#include "sh/state.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

// Hands out the fields of one line of standard input, and consumes nothing beyond that line.
class FieldReader {
 public:
  FieldReader()
      : input_({.fd = STDIN_FILENO,
                .name = kStandardInputName,
                .read_size = lseek(STDIN_FILENO, 0, SEEK_CUR) < 0 ? 1 : kSharedReadSize,
                .role = InputRole::Data}) {
    advance();
  }
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  ~FieldReader() {
    if (!input_.at_end() && input_.unread() != 0) {
      lseek(STDIN_FILENO, -static_cast<off_t>(input_.unread()), SEEK_CUR);
    }
  }

  // The last field is the rest of the line, less the separators at its end.
  std::string next_field(bool last) {
    while (separates_) advance();
    std::string field;
    std::size_t length = 0;
    for (; !character_.empty() && (last || !separates_); advance()) {
      field += character_;
      if (!separates_) length = field.size();
    }
    field.resize(length);
    return field;
  }

  bool at_end() const { return input_.at_end(); }

 private:
  // A backslash makes the character after it ordinary.
  void advance() {
    char c = input_.read_joined_char();
    const bool quoted = c == '\\';
    if (quoted) c = input_.read_char();
    character_ = c == '\n' || c == kEndOfInput ? std::string_view() : input_.read_mbchar(c);
    separates_ =
        !quoted && !character_.empty() && has_mbchar(character_, special_text(Special::Ifs));
  }

  InputSource input_;
  std::string_view character_;  // the next of the line; empty at its end
  bool separates_ = false;
};

}  // namespace

void read_builtin(const Call& call) {
  if (call.operands.empty()) fatal_error(call.who, call.name(), kMissingArguments);
  var_lookup(call.operands.front());  // a bad name must not cost a line of input
  FieldReader line;
  for (char* const& name : call.operands) {
    set_var_value(var_lookup(name), line.next_field(&name == &call.operands.back()).c_str());
  }
  shell.exit_status = line.at_end() ? kFailure : 0;
}

}  // namespace velmora::sh
