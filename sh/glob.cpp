/*
 * Turns a word with quote marks into the file names that it matches, or tests one against the
 * subject of a case command. Both ways first tidy the pattern in place and then rely on gmatch.
 * For file names, a list of partial paths grows by one component at a time, and a directory is
 * read only where a component needs matching.
 */
#include "sh/glob.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "platform/directory.h"
#include "platform/gmatch.h"
#include "sh/exit.h"
#include "sh/memory.h"
#include "sh/text.h"

namespace velmora::sh {
namespace {

// The pattern as gmatch wants it: without empty quoted characters, and with every slash plain.
std::span<char> without_idle_marks(std::span<char> pattern) {
  // Writing in place works because out never gets ahead of in. A marked slash loses its mark, or
  // the component before it would end in a lone mark once matching_paths splits there.
  auto out = pattern.begin();
  for (auto in = pattern.begin(); in != pattern.end(); ++in) {
    if (*in == kQuoteMark && in + 1 != pattern.end()) {
      if (*++in == '\0') continue;
      if (*in != '/') *out++ = kQuoteMark;
    }
    *out++ = *in;
  }
  return {pattern.begin(), out};
}

// A ] counts only after an open [, so [ab] is a pattern and a]b is not; a marked character never
// counts.
bool is_pattern(std::string_view component) {
  bool bracket_open = false;
  for (std::size_t i = 0; i < component.size(); ++i) {
    const char c = component[i];
    if (c == '*' || c == '?' || (c == ']' && bracket_open)) return true;
    if (c == '[') bracket_open = true;
    if (c == kQuoteMark) ++i;
  }
  return false;
}

using Paths = std::vector<std::string>;

// `directory` is empty or ends in a slash.
void add_matches(const std::string& directory, std::string_view pattern, Paths& matches) {
  const Descriptor opened =
      open_file(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (!opened) return;
  const bool with_hidden = pattern.starts_with('.') || pattern.starts_with("\\.");
  DirectoryListing listing(opened.get());
  while (const auto entry = listing.next()) {
    check_interrupt();
    if (entry->name.starts_with('.') && !with_hidden) continue;
    if (gmatch(entry->name, pattern)) matches.emplace_back(directory).append(entry->name);
  }
}

// One component at a time. Only a pattern and the last component are sought in their directory:
// whether the others exist shows when what lies below them is opened.
Paths matching_paths(std::string_view pattern) {
  Paths paths(1);
  for (bool last = false, any_pattern = false; !last && !paths.empty();) {
    std::string component(pattern.substr(0, pattern.find('/')));
    last = component.size() == pattern.size();
    if (!last) pattern.remove_prefix(component.size() + 1);

    if (is_pattern(component) || (last && any_pattern)) {
      any_pattern = true;
      // The old list is taken out whole, since add_matches fills paths anew while it is walked.
      for (const std::string& path : std::exchange(paths, {})) add_matches(path, component, paths);
    } else if (last) {
      // Reached when only the field as a whole looks like a pattern, as [a/b] does: neither
      // component is one, so nothing matches.
      return {};
    } else {
      const std::string_view name = strip_backslashes(component);
      for (std::string& path : paths) path += name;
    }
    if (last) break;
    for (std::string& path : paths) path += '/';
  }
  return paths;
}

}  // namespace

bool glob_expand(std::string_view field, ArgumentList& arguments) {
  if (!is_pattern(field)) return false;
  std::string pattern(field);
  Paths paths = matching_paths(as_text(without_idle_marks(pattern)));
  std::ranges::sort(paths);
  for (const std::string& path : paths) arguments.push_back(stack_strdup(path));
  return !paths.empty();
}

bool case_matches(std::string_view subject, std::span<char> pattern) {
  pattern = without_idle_marks(pattern);
  // The second test lets a pattern match itself as plain text: [a] accepts the subject [a] as well
  // as a.
  return gmatch(subject, as_text(pattern)) || strip_backslashes(pattern) == subject;
}

}  // namespace velmora::sh
