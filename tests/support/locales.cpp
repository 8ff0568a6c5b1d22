/*
 * Supplies the environment settings for the test locales and applies them to the test process
 * itself.
 */
#include "tests/support/locales.h"

#include <clocale>
#include <cstdlib>
#include <stdexcept>

#include "platform/charset.h"
#include "tests/support/paths.h"

namespace velmora::test {

std::vector<std::string> utf8_locale() { return {"LC_ALL=C.UTF-8"}; }

std::vector<std::string> euc_locale() {
  return {"LC_ALL=ja_JP.EUC-JP", "LOCPATH=" + build_directory() + "/locales"};
}

LocaleScope::LocaleScope(const std::vector<std::string>& settings) {
  for (const std::string& setting : settings) {
    // Each setting needs an equals sign: "LC_ALL=C" is split into "LC_ALL" and "C".
    const std::size_t equals = setting.find('=');
    setenv(setting.substr(0, equals).c_str(), &setting[equals + 1], 1);
  }
  if (!set_locale(LC_ALL)) throw std::runtime_error("no such locale: " + settings.front());
}

// Restores only the locale; the environment variables stay set.
LocaleScope::~LocaleScope() { set_locale(LC_ALL, "C"); }

}  // namespace velmora::test
