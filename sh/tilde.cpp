/*
 * Turns a tilde prefix into a home directory, from HOME when no user is named and otherwise from
 * the user's line in /etc/passwd.
 */
#include "sh/tilde.h"

#include "platform/reader.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

std::string home_of(std::string_view user) {
  constexpr int kHomeField = 5;
  const Descriptor file = open_file("/etc/passwd", O_RDONLY);
  if (!file) return {};
  LineReader lines(file.get());
  while (const auto line = lines.next()) {
    ColonList fields(*line);
    if (fields.next() != user) continue;
    // The name was field 0, so four entries are skipped and the next is field 5, the home
    // directory; empty fields count too.
    for (int field = 1; field < kHomeField; ++field) fields.next();
    return std::string(fields.next().value_or(""));
  }
  return {};
}

}  // namespace

bool tilde_allowed(std::string_view before) {
  return before.empty() || before.ends_with('=') || (before.size() == 2 && before.front() == '-');
}

std::string tilde_expand(std::string_view text) {
  const std::string_view user = text.substr(0, text.find('/'));
  std::string home = user.empty() ? std::string(special_text(Special::Home)) : home_of(user);
  if (!home.empty()) home += text.substr(user.size());
  return home;
}

}  // namespace velmora::sh
