// The multibyte locales that tests run in.
#pragma once

#include <string>
#include <vector>

namespace velmora::test {

// Environment settings for a program.
std::vector<std::string> utf8_locale();
std::vector<std::string> euc_locale();  // Japanese: code sets of 2, 1+1 and 1+2 bytes

// Puts the test's own process in the locale that such settings name, for a scope.
class LocaleScope {
 public:
  explicit LocaleScope(const std::vector<std::string>& settings);
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  ~LocaleScope();
};

}  // namespace velmora::test
