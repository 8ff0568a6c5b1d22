// What fuzz targets share.
#pragma once

#include <cstdlib>
#include <string_view>

#include "tests/support/locales.h"

namespace velmora::test {

// Makes a finding of a promise that is not kept.
inline void require(bool kept) {
  if (!kept) std::abort();
}

// Takes one byte, which chooses among the three kinds of locale.
inline LocaleScope take_locale(std::string_view& input) {
  if (input.empty()) return LocaleScope({"LC_ALL=C"});
  const int choice = static_cast<unsigned char>(input.front()) % 3;
  input.remove_prefix(1);
  if (choice == 0) return LocaleScope({"LC_ALL=C"});
  return LocaleScope(choice == 1 ? utf8_locale() : euc_locale());
}

}  // namespace velmora::test
