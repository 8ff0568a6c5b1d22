// Standard output and the files of w commands, which stay open for the whole run.
#pragma once

#include <list>
#include <string>
#include <string_view>

#include "platform/writer.h"

namespace velmora::sed {

class Outputs {
 public:
  Outputs() { add("", Writer::standard_output()); }

  Writer& standard() { return entries_.front().stream; }

  // Whether no more files may be named.
  bool full() const { return entries_.size() > kMaxFiles; }

  // The stream of that name, for which the file is created or emptied the first time; the empty
  // name is standard output. Null, with errno set, when it cannot be opened.
  Writer* open(const std::string& name);

  // Closes them all, and reports each that has lost output.
  [[nodiscard]] bool finish();

 private:
  static constexpr std::size_t kMaxFiles = 9;

  struct Entry {
    std::string name;
    Writer stream;
  };

  Writer& add(std::string_view name, Writer stream);

  std::list<Entry> entries_;  // not a vector: the compiled records point at the streams
};

}  // namespace velmora::sed
