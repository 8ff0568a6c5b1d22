#include "ed/write.h"

#include <sys/statvfs.h>

#include <cstdlib>

#include "ed/address.h"
#include "ed/files.h"
#include "ed/keys.h"
#include "ed/shell.h"

namespace velmora::ed {
namespace {

constexpr int kReplace = O_WRONLY | O_CREAT | O_TRUNC;
constexpr int kAppend = O_WRONLY | O_CREAT | O_APPEND;

// Writes and empties a chunk that belongs at `offset`.
void write_chunk(Editor& editor, std::string& chunk, std::int64_t offset) {
  if (editor.keys.kflag()) apply_key(editor.keys, offset, chunk);
  if (write_interruptibly(editor.files.io.get(), chunk) < chunk.size()) {
    check_signals();
    error(Error::WriteFailed);
  }
  chunk.clear();
}

// Writes lines to `io`, where `start` bytes come before them, and gives the count of their bytes.
std::int64_t putfile(Editor& editor, Range range, std::int64_t start = 0) {
  // Should the write fail, the buffer may be all that is left of the text: q is not to lose it.
  editor.buffer.fchange = true;
  std::string chunk;
  std::int64_t count = 0;
  for (Line line = std::max<Line>(range.first, 1); line <= range.last; ++line) {
    check_signals();
    const std::string_view text = editor.buffer.getline(line);
    editor.display.check_length(text, line);
    chunk.append(text).push_back('\n');
    if (chunk.size() >= kBlockSize || line == range.last) {
      const std::int64_t offset = start + count;
      count += std::ssize(chunk);
      write_chunk(editor, chunk, offset);
    }
  }
  return count;
}

void close_output(Editor& editor) {
  if (!editor.files.io.close()) error(Error::WriteFailed);
}

void write_and_close(Editor& editor, Range range, std::int64_t start = 0) {
  const std::int64_t count = putfile(editor, range, start);
  close_output(editor);
  exfile(editor, count);
}

bool is_remembered(const Files& files) { return !files.Xqt && files.file == files.savedfile; }

// The file to be written, which is created if it is missing.
struct Target {
  struct stat status {};  // of the name itself, if that is a symbolic link
  bool existed = false;
};

Target find_target(Editor& editor) {
  const std::string& name = editor.files.file;
  Target target;
  target.existed = stat(name.c_str(), &target.status) == 0;
  if ((!target.existed && !eopen(editor, name, O_WRONLY | O_CREAT)) ||
      lstat(name.c_str(), &target.status) != 0) {
    error(Error::CannotCreate);
  }
  return target;
}

// Refuses once if the buffer may not fit.
void check_space(Editor& editor) {
  constexpr fsblkcnt_t kSpareBlocks = 100;
  Files& files = editor.files;
  struct statvfs system {};
  // A pipe, a terminal or a device may lie in a file system that has no blocks at all.
  files.Short = !files.Short && statvfs(files.file.c_str(), &system) == 0 && system.f_blocks > 0 &&
                system.f_bfree < editor.buffer.temp_file().size() / system.f_bsize + kSpareBlocks;
  if (files.Short) error(Error::OutOfSpace);
}

void chktime(const Files& files, const Target& target) {
  const std::int64_t time = target.existed ? time_of(target.status) : 0;
  if (files.savtime != 0 && time != 0 && time != files.savtime) error(Error::ConcurrentUpdate);
}

// A name beside the target that no user would choose.
std::string mkfunny(const std::string& target, const std::string& tfname) {
  constexpr std::size_t kBorrowed = 5;
  return target.substr(0, target.rfind('/') + 1) + '\a' + tfname.substr(tfname.size() - kBorrowed);
}

// The old file goes only once its replacement is whole: a full disk must not cost both. False, with
// nothing done, if no file with the same owner, group and mode can be made beside it.
bool write_through_new_name(Editor& editor, Range range, const struct stat& old) {
  Files& files = editor.files;
  const std::string path = mkfunny(files.file, editor.buffer.temp_file().tfname());
  Descriptor file = create_exclusively(path.c_str());
  if (!file) return false;
  TemporaryName funny(path);
  if (fchown(file.get(), old.st_uid, old.st_gid) != 0 ||
      fchmod(file.get(), old.st_mode & ACCESSPERMS) != 0) {
    return false;
  }

  files.io = std::move(file);
  const std::int64_t count = putfile(editor, range);
  // Only now the other bits: writing clears the set-id ones.
  const mode_t mode = old.st_mode & ALLPERMS;
  if (mode > ACCESSPERMS && fchmod(files.io.get(), mode) != 0) error(Error::WriteFailed);
  close_output(editor);
  exfile(editor, count);
  if (!funny.rename_to(files.file.c_str())) {
    funny.keep();
    error(Error::CannotLink);
  }
  return true;
}

void write_in_place(Editor& editor, Range range, int flags) {
  Files& files = editor.files;
  editor.share_standard_files();
  // A plain file is soon written, and half of it may be all that is left after a signal.
  std::optional<SignalBlock> undisturbed;
  struct stat status {};
  if (stat(files.file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) undisturbed.emplace();
  files.io = eopen(editor, files.file, flags);
  if (!files.io || fstat(files.io.get(), &status) != 0) error(Error::CannotCreate);
  write_and_close(editor, range, status.st_size);
}

void write_to_name(Editor& editor, Range range) {
  Files& files = editor.files;
  const Target target = find_target(editor);
  check_space(editor);
  const bool appending = editor.current.cmd_c == 'W';
  if (appending || target.status.st_nlink != 1 || !S_ISREG(target.status.st_mode)) {
    write_in_place(editor, range, appending ? kAppend : kReplace);
    return;
  }
  if (!eopen(editor, files.file, O_WRONLY)) error(Error::CannotOpen);
  if (is_remembered(files)) chktime(files, target);
  if (!write_through_new_name(editor, range, target.status)) {
    write_in_place(editor, range, kReplace);
  }
  if (is_remembered(files)) files.savtime = getime(files.file);
}

}  // namespace

void write_file(Editor& editor) {
  Buffer& buffer = editor.buffer;
  const Range range = setall(editor);
  if (buffer.dol() != 0) nonzero(editor, range);
  filename(editor);
  const bool changed = buffer.fchange;
  if (editor.files.Xqt) {
    open_command(editor, PipeDirection::ToChild);
    write_and_close(editor, range);
  } else {
    write_to_name(editor, range);
  }

  if (range.first <= 1 && range.last == buffer.dol()) {
    buffer.fchange = false;
  } else if (!is_remembered(editor.files)) {
    buffer.fchange = changed;
  }
}

void write_hangup_file(Editor& editor) {
  Descriptor& io = editor.files.io;
  io = open_file("ed.hup", kReplace);
  if (const char* home = std::getenv("HOME"); !io && home != nullptr) {
    io = open_file((std::string(home) + "/ed.hup").c_str(), kReplace);
  }
  if (!io) return;
  putfile(editor, {1, editor.buffer.dol()});
  close_output(editor);
}

}  // namespace velmora::ed
