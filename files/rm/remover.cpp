/*
 * Removes an operand and, with -r, the tree below it, following a walk that offers a directory on
 * entry and again on leaving. Files are unlinked as they are met; a directory is opened on entry
 * and removed on leaving, once its contents have been dealt with. The current directory and those
 * above it are kept. Failures gather in one flag across all operands.
 */
#include "files/rm/remover.h"

#include <unistd.h>

#include <algorithm>

#include "platform/answer.h"
#include "platform/command.h"
#include "platform/message.h"
#include "platform/path.h"

namespace velmora::rm {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kPathLimit = 4072;  // a path and its NUL stay below this

constexpr std::string_view kAskAboutDirectory = ":432:rm: Directory %s. Remove (y/n)? ";
constexpr std::string_view kCannotRemoveDirectory = ":440:Cannot remove directory %s: %s\n";

// A symbolic link is left out because faccessat() without flags would test the file that it leads
// to.
bool is_write_protected(const WalkEntry& entry) {
  return !S_ISLNK(entry.status.st_mode) && faccessat(entry.directory, entry.name, W_OK, 0) != 0;
}

}  // namespace

// With -f, or when input is not a terminal, write-protected files are not asked about; the
// questions of -i are asked regardless.
Remover::Remover(const Options& options, Writer& questions)
    : options_(options),
      questions_(questions),
      guards_protected_files_(!options.fflg && isatty(STDIN_FILENO) != 0) {}

void Remover::remove(std::string_view operand) {
  operand_ = operand;
  // With -f alone, nothing about a file could change what is done or said.
  TreeWalk walk(operand, {.examine_files = !options_.fflg || options_.iflg});
  while (const WalkEntry* const entry = walk.next()) {
    check_length(*entry);
    switch (entry->visit) {
      case Visit::File: remove_file(*entry); break;
      case Visit::Enter:
        if (!enter_directory(*entry, walk)) walk.skip();
        break;
      case Visit::Leave: remove_dir(*entry); break;
      case Visit::Unreadable: report(kReadError, *entry, entry->error); break;
      case Visit::Cycle: report(kCannotRemoveDirectory, *entry, entry->error); break;
      case Visit::NoStatus:
      case Visit::BrokenLink:
        // With -f a missing file is neither reported nor counted as a failure.
        if (!options_.fflg) report(kCannotAccess, *entry, entry->error);
        break;
    }
  }
}

void Remover::check_length(const WalkEntry& entry) const {
  if (entry.depth == 0) return;
  // The 1 is for the slash that path_of() puts in. A length of 4070 passes, as 4071 with the NUL
  // is below the limit; 4071 ends the whole run.
  const std::size_t length = entry.path.size() + (operand_.ends_with('/') ? 1 : 0);
  if (length + 1 >= kPathLimit) fail(kTrouble, ":438:Path too long (%d/%d).\n", length, kPathLimit);
}

void Remover::remove_file(const WalkEntry& entry) {
  if (options_.iflg) {
    if (!get_yes(message_text(":434:rm: File %s. Remove (y/n)? ", path_of(entry)))) return;
  } else if (guards_protected_files_ && is_write_protected(entry)) {
    if (!get_yes(message_text(":435:rm: %s: %o mode. Remove (y/n)? ", path_of(entry),
                              entry.status.st_mode & ACCESSPERMS))) {
      return;
    }
  }
  // With -f alone a failed removal goes unreported and leaves the exit status as it was; -i brings
  // the report back.
  if (unlinkat(entry.directory, entry.name, 0) != 0 && (!options_.fflg || options_.iflg)) {
    report(":436:%s not removed: %s.\n", entry, errno);
  }
}

bool Remover::enter_directory(const WalkEntry& entry, TreeWalk& walk) {
  if (!options_.rflg) {
    report(":437:%s not removed: directory\n", entry);
    return false;
  }
  // No question for a directory that remove_dir() will keep anyway; what lies in it is still
  // visited.
  if (options_.iflg && cwd_ancestor(entry) == Kinship::None &&
      !get_yes(message_text(kAskAboutDirectory, path_of(entry)))) {
    return false;
  }
  if (walk.open() < 0) {
    report(kCannotOpen, entry, errno);
    // Unlike a failed removal, this ends the run, later operands included.
    throw Exit{kTrouble};
  }
  return true;
}

void Remover::remove_dir(const WalkEntry& entry) {
  const Kinship kinship = cwd_ancestor(entry);
  // Only the current directory gets the message; those above it are kept silently. From /a/b/c,
  // `rm -r /a` complains about c, not about b or a.
  if (kinship == Kinship::Current) {
    report(
        ":439:Cannot remove any directory in the path\n\tof the current working directory\n\t%s\n",
        entry);
  }
  if (kinship != Kinship::None) return;
  // The second question under -i: the first allowed going in, this one allows the removal.
  if (options_.iflg && !get_yes(message_text(kAskAboutDirectory, path_of(entry)))) return;
  if (unlinkat(entry.directory, entry.name, AT_REMOVEDIR) != 0) {
    report(kCannotRemoveDirectory, entry, errno);
  }
}

Remover::Kinship Remover::cwd_ancestor(const WalkEntry& entry) {
  // Found at first need and kept. Comparing FileId values instead of paths recognises a directory
  // under any name.
  if (!cwd_ancestry_) cwd_ancestry_ = ancestry(".");
  const auto found = std::ranges::find(*cwd_ancestry_, FileId(entry.status));
  if (found == cwd_ancestry_->end()) return Kinship::None;
  return found == cwd_ancestry_->begin() ? Kinship::Current : Kinship::Ancestor;
}

bool Remover::get_yes(std::string_view question) {
  questions_.write(question);
  // The question ends without a newline, so it is pushed out before the wait for an answer.
  questions_.flush();
  // The sv suffix keeps the NUL as a second character; a plain C string would end before it.
  const Answer answer = read_answer("\n\0"sv);
  if (answer.failed) failed_ = true;
  return answer.yes;
}

// A slash is put after the operand even if it ends in one; the walk's own path leaves that out.
std::string Remover::path_of(const WalkEntry& entry) const {
  std::string path(entry.path);
  // For the operand `d/`, the walk's `d/f` becomes `d//f`.
  if (entry.depth > 0 && operand_.ends_with('/')) path.insert(operand_.size(), 1, '/');
  return path;
}

void Remover::report(std::string_view reference, const WalkEntry& entry, int error) {
  pfmt(Severity::Error, reference, path_of(entry), strerror(error));
  failed_ = true;
}

}  // namespace velmora::rm
