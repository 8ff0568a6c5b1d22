/*
 * Keeps one stream per output name, so commands that name the same file share its buffer and it is
 * truncated only once.
 */
#include "sed/outputs.h"

#include <utility>

namespace velmora::sed {

Writer* Outputs::open(const std::string& name) {
  for (Entry& entry : entries_) {
    if (entry.name == name) return &entry.stream;
  }
  Descriptor file = open_file(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  return file ? &add(name, Writer(std::move(file))) : nullptr;
}

bool Outputs::finish() {
  bool written = true;
  // The call comes first, or one failure would leave later streams unclosed.
  for (Entry& entry : entries_) written = entry.stream.finish() && written;
  return written;
}

Writer& Outputs::add(std::string_view name, Writer stream) {
  entries_.push_back({std::string(name), std::move(stream)});
  return entries_.back().stream;
}

}  // namespace velmora::sed
