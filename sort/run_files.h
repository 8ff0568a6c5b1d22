// The temporary files that hold sorted runs until they are merged, oldest first.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "sort/streams.h"

namespace velmora::sort {

// The files that it made are removed in the end, and no others.
class RunFiles {
 public:
  // Uses /tmp if no file can be made in `directory`; ends the command if none can be made there.
  explicit RunFiles(std::string_view directory);
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  ~RunFiles() { remove_oldest(size()); }

  std::size_t size() const { return names_.size(); }

  // The name lasts until its file is removed.
  const char* name(std::size_t index) const { return names_[index].c_str(); }

  Output newfile();
  void remove_oldest(std::size_t count);

 private:
  bool try_directory(std::string_view directory);
  Descriptor create(std::string& name);

  std::string prefix_;
  std::uint64_t serial_ = 0;
  std::deque<std::string> names_;
};

}  // namespace velmora::sort
