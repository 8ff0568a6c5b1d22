// The message catalogs, in usr/lib/locale/(locale)/LC_MESSAGES under the root.
//
// A catalog is a text file with one text a line: its number, a tab, and the text with the escapes
// \n, \t, \\ and \ooo. Other lines are passed over. Commands use platform/message.h instead.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

using CatalogTexts = std::map<int, std::string>;

CatalogTexts parse_catalog(std::string_view contents);

// The text from the catalog of the LC_MESSAGES locale, else from that of the "C" locale. A file is
// read when first needed, at most once, and the view lasts as long as the process. No name leads
// outside the catalog directory.
std::optional<std::string_view> find_catalog_text(std::string_view catalog, int number);

}  // namespace velmora
