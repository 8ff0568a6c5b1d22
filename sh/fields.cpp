/*
 * Cuts an expanded word into arguments without copying it. first_field measures up to the next
 * unquoted separator, and split_fields either replaces that piece with matching file names or
 * strips its marks in place and stores a pointer to it.
 */
#include "sh/fields.h"

#include "platform/charset.h"
#include "sh/exit.h"
#include "sh/glob.h"
#include "sh/memory.h"
#include "sh/state.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

struct Field {
  std::size_t length = 0;
  std::size_t separator_length = 0;
  bool may_be_pattern = false;
};

Field first_field(std::string_view text, std::string_view separators) {
  Field field;
  while (field.length < text.size()) {
    const char c = text[field.length];
    // A backslash at the very end marks nothing and stands for itself.
    const bool quoted = c == kQuoteMark && field.length + 1 < text.size();
    if (quoted) ++field.length;
    const std::string_view rest = text.substr(field.length);
    const std::string_view character = rest.substr(0, decode(rest).length);
    if (!quoted && (c == kFieldBreak || has_mbchar(character, separators))) {
      field.separator_length = character.size();
      break;
    }
    // A quoted character never gets here as itself, since c is then the mark. A bracket pattern
    // needs its closing bracket, so that one is tested.
    if (c == '*' || c == '?' || c == ']') field.may_be_pattern = true;
    field.length += character.size();
  }
  return field;
}

}  // namespace

void split_fields(std::span<char> text, ArgumentList& arguments) {
  check_interrupt();
  const std::string_view separators = special_text(Special::Ifs);
  while (!text.empty()) {
    const Field field = first_field(as_text(text), separators);
    const std::span<char> bytes = text.first(field.length);
    // Moves on before the stripping below changes the bytes.
    text = text.subspan(field.length + field.separator_length);
    // With a colon in IFS, a::b gives a and b. A quoted empty text has two bytes here and is kept.
    if (bytes.empty()) continue;
    if (field.may_be_pattern && !shell_flags.no_glob && glob_expand(as_text(bytes), arguments)) {
      continue;
    }
    strip_backslashes(bytes);
    arguments.push_back(bytes.data());
  }
}

bool has_mbchar(std::string_view character, std::string_view set) {
  if (static_cast<unsigned char>(character.front()) < 0x80) {
    return std::ranges::find(set, character.front()) != set.end();
  }
  // Steps by whole characters, so that bytes of two neighbours cannot match together.
  for (std::size_t length = 0; !set.empty(); set.remove_prefix(length)) {
    length = decode(set).length;
    if (set.substr(0, length) == character) return true;
  }
  return false;
}

}  // namespace velmora::sh
