// A scratch directory, and the files in it.
#pragma once

#include <sys/stat.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A file to make. A name that ends in '/' is a directory; missing parents are made too.
struct File {
  std::string name;
  std::string contents;
  std::optional<mode_t> mode;  // 0644 or 0755 if not given
  std::string link;            // if not empty, the file is a symbolic link to this
};

// An empty directory that is the current one for a scope, and is then removed.
class Scratch {
 public:
  explicit Scratch(const std::vector<File>& files = {});
  Scratch(std::initializer_list<File> files) : Scratch(std::vector<File>(files)) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();

  const std::string& path() const { return path_; }

  // Makes the directory and all that is in it this user's, in the group of the same number.
  void give_to(uid_t user) const;

 private:
  std::string path_;
  std::string previous_;
};

void make_file(const File& file);
std::string read_file(const std::string& path);
bool exists(const std::string& path);            // a link counts, wherever it leads
struct stat status_of(const std::string& path);  // of a link, its own

void set_times(const std::string& path, timespec access, timespec modification);  // a link's own

// Makes `depth` directories of this name, each in the last, however long their path gets.
void make_nested(const std::string& name, std::size_t depth);

// The sorted names in a directory, without "." and "..".
std::vector<std::string> names_in(const std::string& directory);

std::string repeated(std::string_view text, std::size_t count);

}  // namespace velmora::test
