// A script line that is being compiled, and the operands that can be taken from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sed/script.h"

namespace velmora::sed {

// Whatever is malformed is reported, with the whole line, and ends the command.
class ScriptLine {
 public:
  explicit ScriptLine(std::string_view text) : whole_(text), rest_(text) {}

  // The message takes the line as its one argument.
  [[noreturn]] void refuse(std::string_view message) const;
  [[noreturn]] void garbled() const { refuse(":453:Command garbled: %s\n"); }

  bool at_end() const { return rest_.empty(); }
  char peek() const { return at_end() ? '\0' : rest_.front(); }
  bool take(char wanted) { return take({&wanted, 1}); }
  void expect(std::string_view wanted);
  void skip(std::string_view any_of);
  std::int64_t take_number();
  std::string_view take_rest();

  // One character, which must be there, be valid and not be a newline.
  std::string_view take_on_line();

  // These three stand after an opening delimiter and take the closing one too.
  std::string_view take_expression(std::string_view delimiter);
  std::vector<ReplacementPiece> compile_rhs(std::string_view delimiter, std::size_t nbra);
  Transliteration compile_ytab(std::string_view delimiter);

  // The rest of the line, without the backslashes that quote.
  std::string compile_text();

 private:
  bool take(std::string_view wanted);
  std::string_view take_character();
  void skip_bracket();
  std::vector<std::string_view> take_y_string(std::string_view delimiter);

  std::string_view whole_;
  std::string_view rest_;
};

}  // namespace velmora::sed
