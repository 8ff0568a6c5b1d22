// The defaults files in etc/default under the root: lines of the form KEY=value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class DefaultsFile {
 public:
  // Reads a file such as "/etc/default/su". One that cannot be read has no keys; nor has, for a
  // program that runs set-uid, one that anyone but root can write.
  explicit DefaultsFile(std::string_view path);

  // All that follows the '=' on the first line that begins with the key, in whatever case. The key
  // is given in capitals.
  std::optional<std::string> defread(const std::string& key) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace velmora
