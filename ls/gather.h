// Gathering the entries of one list: the operands, or what is in a directory.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ls/entry.h"
#include "ls/options.h"
#include "platform/command.h"
#include "platform/directory.h"
#include "platform/writer.h"

namespace velmora::ls {

// Its entries point into it, so a list may be moved but not copied.
struct List {
  std::vector<Entry> entries;
  std::size_t filewidth = 0;  // of the widest name, where the layout needs it
  blkcnt_t tblocks = 0;

  DirectoryListing names;
  std::deque<Status> statuses;
};

// Paths may be of any length. A file that cannot be examined is reported and left out.
class Gatherer {
 public:
  // `out` is flushed before a message, so that the message stands where it belongs.
  Gatherer(const Options& options, Writer& out) : options_(options), out_(out) {}

  // No operands, or an empty one, stand for ".".
  List operands(Arguments operands);

  // Nothing, after a message, if the directory cannot be opened.
  std::optional<List> rddir(const std::string& path);

  void refuse_directory(std::string_view path, int error);

  // Whether anything has failed. An entry that vanished before it was examined does not count.
  bool failed() const { return failed_; }

 private:
  struct Place {
    int directory;
    const char* name;
  };

  void add_operand(const char* path, List& list);
  void add_entry(const DirectoryEntry& listed, int directory, std::string_view path, List& list);
  bool gstat(Place place, struct stat& status) const;
  Status& record(const struct stat& found, List& list) const;
  void read_link_target(Place place, std::string_view path, Status& status);
  void measure(std::string_view name, List& list) const;
  void report(std::string_view reference, std::string_view path, int error, bool counts = true);

  const Options& options_;
  Writer& out_;
  bool failed_ = false;
};

}  // namespace velmora::ls
