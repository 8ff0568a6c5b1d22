/*
 * Looks up numbered texts in catalog files, one file for each locale and name, and caches each
 * result for the life of the process. A lookup asks texts_of, which on a miss has read_catalog
 * load the file and parse_catalog split it into numbers and unescaped texts. Cached catalogs are
 * neither changed nor removed, and the views handed out rely on that.
 */
#include "platform/catalog.h"

#include <fcntl.h>

#include <algorithm>
#include <clocale>
#include <forward_list>

#include "platform/descriptor.h"
#include "platform/number.h"
#include "platform/root.h"
#include "platform/text.h"

namespace velmora {
namespace {

struct Catalog {
  std::string locale;
  std::string name;
  CatalogTexts texts;  // none when there is no such file
};

// Takes what follows a backslash. One that starts no escape stands for itself.
char take_escape(std::string_view& text) {
  constexpr std::string_view kLetters = "nt\\";
  constexpr std::string_view kMeanings = "\n\t\\";
  if (text.empty()) return '\\';
  // The two tables run in parallel: 't' is at index 1 of kLetters, and index 1 of kMeanings is a
  // tab.
  if (const std::size_t index = kLetters.find(text.front()); index != std::string_view::npos) {
    text.remove_prefix(1);
    return kMeanings[index];
  }
  return take_octal(text).value_or('\\');
}

std::string unescape(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    plain += c == '\\' ? take_escape(text) : c;
  }
  return plain;
}

bool is_plain_name(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

CatalogTexts read_catalog(std::string_view locale, std::string_view name) {
  // Both names become parts of the path, so one that is empty, starts with a dot or holds a slash
  // gives an empty catalog before any file is opened.
  if (!is_plain_name(locale) || !is_plain_name(name)) return {};
  std::string path = root_path("/usr/lib/locale/");
  path.append(locale).append("/LC_MESSAGES/").append(name);
  const Descriptor file = open_file(path.c_str(), O_RDONLY);
  const std::optional<std::string> contents = file ? read_to_end(file.get()) : std::nullopt;
  return contents ? parse_catalog(*contents) : CatalogTexts{};
}

const CatalogTexts& texts_of(std::string_view locale, std::string_view name) {
  // Never destroyed: a message may be needed until the very end.
  static auto& catalogs = *new std::forward_list<Catalog>;
  const auto known = std::ranges::find_if(catalogs, [&](const Catalog& catalog) {
    return catalog.locale == locale && catalog.name == name;
  });
  if (known != catalogs.end()) return known->texts;
  // A file that could not be read is cached too, as an empty catalog, so it is not tried again. A
  // list can grow without moving its elements, which keeps references from earlier calls valid.
  catalogs.push_front({std::string(locale), std::string(name), read_catalog(locale, name)});
  return catalogs.front().texts;
}

}  // namespace

CatalogTexts parse_catalog(std::string_view contents) {
  CatalogTexts texts;
  while (!contents.empty()) {
    const std::string_view line = take_until(contents, '\n');
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    if (const auto number = parse_integer<int>(line.substr(0, tab))) {
      // When a number occurs twice, the later line wins.
      texts[*number] = unescape(line.substr(tab + 1));
    }
  }
  return texts;
}

std::optional<std::string_view> find_catalog_text(std::string_view catalog, int number) {
  const ErrnoKeeper keeper;
  const char* const current = std::setlocale(LC_MESSAGES, nullptr);
  // If the current locale is "C" itself, the second pass merely searches the same cached catalog
  // again.
  for (const char* locale : {current, "C"}) {
    const CatalogTexts& texts = texts_of(locale, catalog);
    if (const auto text = texts.find(number); text != texts.end()) return text->second;
  }
  return std::nullopt;
}

}  // namespace velmora
