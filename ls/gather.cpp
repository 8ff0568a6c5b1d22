/*
 * Builds the List for the operands or for what is in one directory. add_operand and add_entry take
 * much the same steps: they measure the name, examine the file with gstat, store the result with
 * record, read the text of a link for the long format, and push an Entry. Entries hold views of
 * names and pointers to statuses kept elsewhere, so those must outlast them. Failures go through
 * report, and the listing carries on with the next name.
 */
#include "ls/gather.h"

#include <algorithm>

#include "ls/width.h"
#include "platform/message.h"
#include "platform/path.h"

namespace velmora::ls {
namespace {

// Takes what a link leads to for the link, if that is a directory, so that it gets listed.
void see_through_link(int directory, const char* name, struct stat& status) {
  struct stat target {};
  if (fstatat(directory, name, &target, 0) != 0 || !S_ISDIR(target.st_mode)) return;
  // The blocks stay those of the link itself, so that the total counts the link and not the
  // directory behind it.
  target.st_blocks = status.st_blocks;
  status = target;
}

// Under -L a link that leads nowhere fails just as a name does that is gone.
bool has_vanished(int directory, const char* name) {
  struct stat status {};
  return fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace

List Gatherer::operands(Arguments operands) {
  List list;
  if (operands.empty()) add_operand(".", list);
  for (const char* operand : operands) add_operand(*operand != '\0' ? operand : ".", list);
  return list;
}

std::optional<List> Gatherer::rddir(const std::string& path) {
  Descriptor directory;
  if (const std::optional<AnchoredPath> place = anchor_path(path.c_str())) {
    directory = open_at(place->directory(), place->rest, O_RDONLY | O_DIRECTORY);
  }
  if (!directory) {
    refuse_directory(path, errno);
    return std::nullopt;
  }

  // The descriptor must stay open through the loop, since add_entry examines names relative to it.
  List list{.names = DirectoryListing(directory.get())};
  while (const std::optional<DirectoryEntry> listed = list.names.next()) {
    if (options_.aflg || !listed->name.starts_with('.')) {
      add_entry(*listed, directory.get(), path, list);
    }
  }
  // What was read before the error is still listed.
  if (list.names.error() != 0) report(kReadError, path, list.names.error());
  return list;
}

void Gatherer::refuse_directory(std::string_view path, int error) {
  report(":327:Cannot access directory %s: %s\n", path, error);
}

void Gatherer::add_operand(const char* path, List& list) {
  measure(path, list);
  const std::optional<AnchoredPath> anchored = anchor_path(path);
  if (!anchored) return report(kCannotAccess, path, errno);
  const Place place{anchored->directory(), anchored->rest};
  struct stat found {};
  if (!gstat(place, found)) return report(kCannotAccess, path, errno);

  // Kept before see_through_link may put the directory's status into found, so that the entry has
  // the inode of the link.
  const ino_t inode = found.st_ino;
  if (S_ISLNK(found.st_mode) && !options_.lflg) {
    see_through_link(place.directory, place.name, found);
  }
  Status& status = record(found, list);
  if (S_ISLNK(found.st_mode) && options_.lflg) read_link_target(place, path, status);
  list.entries.push_back({path, inode, &status});
}

void Gatherer::add_entry(const DirectoryEntry& listed, int directory, std::string_view path,
                         List& list) {
  measure(listed.name, list);
  // The file itself is not touched here: the inode comes from the directory, and the status stays
  // null.
  if (!options_.statreq) return list.entries.push_back({listed.name, listed.inode});

  const Place place{directory, listed.name.data()};
  struct stat found {};
  if (!gstat(place, found)) {
    // has_vanished makes a system call of its own, which may change errno.
    const int error = errno;
    // Under -L, ENOENT may also mean a dangling link, which does count as a failure. A name that
    // is gone gets its message but leaves failed_ alone.
    const bool vanished = error == ENOENT && has_vanished(place.directory, place.name);
    return report(kCannotAccess, joined_path(path, listed.name), error, !vanished);
  }
  Status& status = record(found, list);
  if (S_ISLNK(found.st_mode) && options_.lflg) {
    read_link_target(place, joined_path(path, listed.name), status);
  }
  list.entries.push_back({listed.name, listed.inode, &status});
}

bool Gatherer::gstat(Place place, struct stat& status) const {
  const int flags = options_.Lflg ? 0 : AT_SYMLINK_NOFOLLOW;
  return fstatat(place.directory, place.name, &status, flags) == 0;
}

Status& Gatherer::record(const struct stat& found, List& list) const {
  // A deque does not move its elements when it grows at the end, so this reference and the
  // pointers in the entries stay valid.
  Status& status = list.statuses.emplace_back(Status{
      .id = FileId(found),
      .mode = found.st_mode,
      .links = found.st_nlink,
      .owner = found.st_uid,
      .group = found.st_gid,
      .size = found.st_size,
      .device = found.st_rdev,
      .time = found.st_mtim,
  });
  if (options_.cflg) status.time = found.st_ctim;
  // Comes after -c, so -u wins if both are given.
  if (options_.uflg) status.time = found.st_atim;
  if (!status.is_device()) status.blocks = found.st_blocks;
  list.tblocks += status.blocks;
  return status;
}

void Gatherer::read_link_target(Place place, std::string_view path, Status& status) {
  status.link_target = read_link(place.directory, place.name);
  if (!status.link_target) return report(kReadError, path, errno, errno != ENOENT);

  struct stat target {};
  if (!options_.pflg && !options_.Fflg) return;
  // A link that leads nowhere keeps its text without a mark, and this is no error.
  if (fstatat(place.directory, place.name, &target, 0) != 0) return;
  if (S_ISDIR(target.st_mode)) {
    *status.link_target += '/';
  } else if (is_executable(target.st_mode)) {
    *status.link_target += '*';
  }
}

void Gatherer::measure(std::string_view name, List& list) const {
  if (options_.layout == Layout::Lines) return;
  list.filewidth = std::max(list.filewidth, shown_width(name, options_.quoting));
}

void Gatherer::report(std::string_view reference, std::string_view path, int error, bool counts) {
  out_.flush();
  pfmt(Severity::Error, reference, path, strerror(error));
  if (counts) failed_ = true;
}

}  // namespace velmora::ls
