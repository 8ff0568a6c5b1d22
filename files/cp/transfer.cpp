#include "files/cp/transfer.h"

#include <sys/param.h>
#include <unistd.h>

#include <new>
#include <utility>

#include "platform/answer.h"
#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/path.h"

namespace velmora::cp {
namespace {

bool look_at(const std::string& path, const Options& options, struct stat& status) {
  return (options.action == Action::Copy ? stat : lstat)(path.c_str(), &status) == 0;
}

// Whether a look has just failed because the path leads to no file. After any other failure the
// file may well be there, and must not be written over as if it were not.
bool leads_nowhere() {
  return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == ELOOP ||
         errno == ENAMETOOLONG;
}

// A tree named ".." goes into the directory, as "." does, not over the files beside it.
std::string_view name_in_directory(const std::string& source, const Options& options) {
  const std::string_view name = basename(source);
  return options.rflg && name == ".." ? "." : name;
}

// Whether a symbolic link ends at this file, or passes through it if that is a link too.
bool leads_to(std::string link, FileId file) {
  struct stat status {};
  if (stat(link.c_str(), &status) == 0 && FileId(status) == file) return true;
  for (int step = 0; step < MAXSYMLINKS; ++step) {
    const std::optional<std::string> text = read_link(AT_FDCWD, link.c_str());
    if (!text) break;
    link = text->starts_with('/') ? *text : joined_path(dirname(link), *text);
    if (lstat(link.c_str(), &status) == 0 && FileId(status) == file) return true;
  }
  return false;
}

// What the target stands for: the file that a symbolic link leads to, or the link itself while it
// leads nowhere.
struct stat status_behind(const Transfer& transfer) {
  struct stat status {};
  if (S_ISLNK(transfer.target_status.st_mode) && stat(transfer.target.c_str(), &status) == 0) {
    return status;
  }
  return transfer.target_status;
}

// A file is never put in the place of a link that leads to it. Nor is a link put in the place of a
// name that it leads through, since that file would be gone and the link would lead nowhere; but
// another link to the same file may go.
bool are_identical(const Transfer& transfer, const struct stat& behind) {
  const FileId target(transfer.target_status);
  return FileId(transfer.source_status) == FileId(behind) ||
         (S_ISLNK(transfer.source_status.st_mode) && leads_to(transfer.source, target));
}

bool not_yes() { return !read_answer().yes; }

// A link to a write-protected file is asked about as that file is; a link that leads nowhere
// protects nothing.
bool user_agrees(const Transfer& transfer, const struct stat& behind, const Options& options) {
  if (options.fflg || isatty(STDIN_FILENO) == 0) return true;
  if (options.iflg) {
    pfmt(Severity::Plain, ":345:%s: overwrite %s? ", invoked_name(), transfer.target);
    if (not_yes()) return false;
  }
  const mode_t mode = behind.st_mode;
  if (options.action != Action::Copy && !S_ISLNK(mode) &&
      access(transfer.target.c_str(), W_OK) != 0) {
    pfmt(Severity::Plain, ":346:%s: Existing %s: %o mode. Remove (y/n)? ", invoked_name(),
         transfer.target, mode & ALLPERMS);
    if (not_yes()) return false;
  }
  return true;
}

bool may_overwrite(const Transfer& transfer, const Options& options) {
  const struct stat behind = status_behind(transfer);
  if (are_identical(transfer, behind)) return refuse(kIdentical, transfer.source, transfer.target);
  if (options.nflg && !options.fflg) return refuse(":344:%s: File exists\n", invoked_name());
  return user_agrees(transfer, behind, options);
}

}  // namespace

bool failed(std::string_view reference, std::string_view path) {
  return refuse(reference, path, strerror(errno));
}

bool check_fifo(const std::string& source, const Options& options) {
  struct stat status {};
  if (options.Pflg || stat(source.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode)) return true;
  return refuse("qvcore.abi.vrk:2:%s: FIFO file\n", source);
}

std::optional<std::string> final_name(const std::string& source, const std::string& target,
                                      const Options& options) try {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) {
    return S_ISDIR(status.st_mode) ? (target + '/').append(name_in_directory(source, options))
                                   : target;
  }
  if (leads_nowhere()) return target;
  failed(kCannotAccess, target);
  return std::nullopt;
} catch (const std::bad_alloc&) {
  fail(kNoMemory, ":334:Not enough memory to %s %s %s: %s\n", invoked_name(), source, target,
       strerror(ENOMEM));
}

std::optional<Transfer> check_target(const std::string& source, const std::string& target,
                                     const Options& options) {
  Transfer transfer{.source = source};
  if (!look_at(source, options, transfer.source_status)) {
    failed(kCannotAccess, source);
    return std::nullopt;
  }
  std::optional<std::string> name = final_name(source, target, options);
  if (!name) return std::nullopt;
  transfer.target = std::move(*name);
  transfer.target_exists = look_at(transfer.target, options, transfer.target_status);
  if (!transfer.target_exists && !leads_nowhere()) {
    failed(kCannotAccess, transfer.target);
    return std::nullopt;
  }
  if (transfer.target_exists && !may_overwrite(transfer, options)) return std::nullopt;
  return transfer;
}

std::optional<struct stat> check_parent(const std::string& path) {
  const std::string parent(dirname(path));
  struct stat status {};
  if (access(parent.c_str(), W_OK) != 0 || stat(parent.c_str(), &status) != 0) return std::nullopt;
  return status;
}

bool check_replaceable(const Transfer& transfer) {
  if (!transfer.target_exists) return true;
  if (!check_parent(transfer.target)) return failed(kCannotUnlink, transfer.target);
  return !S_ISDIR(transfer.target_status.st_mode) ||
         refuse(kCannotUnlink, transfer.target, strerror(EISDIR));
}

std::string replacement_prefix(const Transfer& transfer) {
  return joined_path(dirname(transfer.target), ".").append(invoked_name());
}

}  // namespace velmora::cp
