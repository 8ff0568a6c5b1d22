// The defaults files in etc/default under the root: lines of the form KEY=value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class DefaultsFile {
 public:
  // Reads a file such as "/etc/default/su". One that cannot be opened has no keys; nor has, for a
  // program that runs set-uid, one that anyone but root can write.
  explicit DefaultsFile(std::string_view path);

  // All that follows the '=' on the first line that begins with the key, in whatever case. The key
  // is given in capitals.
  std::optional<std::string> defread(const std::string& key) const;

  // The errno of a read that failed, or 0. Keys may then be missing, and a value cut short.
  int error() const { return error_; }

 private:
  std::map<std::string, std::string> values_;
  int error_ = 0;
};

}  // namespace velmora
