#include "ed/read.h"

#include <algorithm>
#include <memory>

#include "ed/address.h"
#include "ed/files.h"
#include "ed/keys.h"
#include "ed/report.h"
#include "ed/shell.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kReadSize = std::size_t{32} * 1024;

// So much of a file tells whether it is enciphered, and may hold a format specification.
constexpr std::size_t kSampleSize = 512;

// The blocks of the open file, deciphered if need be.
class BlockSource {
 public:
  explicit BlockSource(Editor& editor) : editor_(editor) {}

  // What has arrived; empty at the end of the file. The view lasts until the next call.
  std::string_view next() {
    const ssize_t count = read_interruptibly(editor_.files.io.get(), {bytes_.get(), kReadSize});
    if (count < 0) {
      check_signals();
      error(Error::CannotOpenInput);
    }
    const std::string_view block(bytes_.get(), static_cast<std::size_t>(count));
    if (offset_ == 0) {
      const Decipher crflag = editor_.keys.crflag;
      enciphered_ = crflag == Decipher::Always ||
                    (crflag == Decipher::IfEnciphered && isencrypt(block.substr(0, kSampleSize)));
    }
    if (enciphered_) apply_key(editor_.keys, offset_, {bytes_.get(), block.size()});
    offset_ += count;
    return block;
  }

 private:
  Editor& editor_;
  std::unique_ptr<char[]> bytes_ = std::make_unique_for_overwrite<char[]>(kReadSize);
  std::int64_t offset_ = 0;
  bool enciphered_ = false;
};

// Cuts blocks into lines, and adds those after the current line.
class LineCollector {
 public:
  explicit LineCollector(Editor& editor) : editor_(editor) {}

  void add(std::string_view block) {
    for (std::size_t end = 0; (end = block.find('\n')) != std::string_view::npos;) {
      collect(block.substr(0, end));
      end_line();
      block.remove_prefix(end + 1);
    }
    collect(block);
  }

  // Gives the count of bytes taken.
  std::int64_t finish() {
    if (!linebuf_.empty()) {
      editor_.display.message(Severity::Warning, ":229:'\\n' appended\n");
      end_line();
    }
    return count_;
  }

 private:
  void collect(std::string_view piece) {
    if (piece.find('\0') == std::string_view::npos) {
      linebuf_ += piece;
    } else {
      std::ranges::remove_copy(piece, std::back_inserter(linebuf_), '\0');
    }
    // It is the newline that does not fit after one byte too many.
    if (linebuf_.size() > kMaxLineLength + 1) error(Error::LineTooLong);
  }

  void end_line() {
    if (linebuf_.size() > kMaxLineLength) error(Error::LineTooLong);
    Buffer& buffer = editor_.buffer;
    editor_.display.check_length(linebuf_, buffer.dot + 1);
    buffer.append(buffer.dot, linebuf_);
    count_ += std::ssize(linebuf_) + 1;
    linebuf_.clear();
  }

  Editor& editor_;
  std::string linebuf_;
  std::int64_t count_ = 0;
};

// Opens the file or starts the command. Tells whether to look for a format specification.
bool open_source(Editor& editor) {
  Files& files = editor.files;
  bool fflg = false;
  if (files.Xqt) {
    open_command(editor, PipeDirection::FromChild);
  } else {
    fflg = std::exchange(files.fflg, false);
    files.io = eopen(editor, files.file, O_RDONLY);
  }
  if (std::exchange(files.eflg, false)) {
    files.savtime = files.io && !files.Xqt ? getime(files.file) : 0;
  }
  if (!files.io) error(Error::CannotOpenInput);
  return fflg;
}

void take_format_spec(Editor& editor, std::string_view block) {
  if (fspec(block.substr(0, kSampleSize), editor.display.fss)) return;
  editor.display.fss.in_effect = false;
  report(editor, Error::BadFormatSpec);
}

// Reads what `filename` has named.
void getfile(Editor& editor) {
  Buffer& buffer = editor.buffer;
  editor.current.readflg = true;
  editor.current.held_lines = buffer.dol() != 0;
  const bool fflg = open_source(editor);
  const Line after = setall(editor).last;
  if (editor.current.cmd_c == 'r') editor.save();
  buffer.dot = after;

  BlockSource source(editor);
  LineCollector lines(editor);
  std::string_view block = source.next();
  if (fflg) take_format_spec(editor, block);
  for (; !block.empty(); block = source.next()) lines.add(block);
  const std::int64_t count = lines.finish();
  editor.files.io.reset();
  exfile(editor, count);
  editor.current.readflg = false;
  buffer.fchange = editor.current.held_lines;
}

}  // namespace

void edit_file(Editor& editor) {
  if (editor.current.cmd_c == 'E') editor.buffer.fchange = false;
  editor.files.fflg = true;
  setnoaddr(editor);
  guard_changes(editor);
  filename(editor);
  editor.files.eflg = true;
  init(editor);
  getfile(editor);
}

void read_file(Editor& editor) {
  filename(editor);
  getfile(editor);
}

void guard_changes(Editor& editor) {
  if (editor.options.vflag && std::exchange(editor.buffer.fchange, false)) {
    error(Error::ExpectingWrite);
  }
}

}  // namespace velmora::ed
