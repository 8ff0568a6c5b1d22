#include "ed/files.h"

#include "ed/address.h"
#include "ed/shell.h"
#include "platform/path.h"

namespace velmora::ed {
namespace {

// Takes the slashes off the end of a name, and then refuses and forgets a path in restricted mode:
// "file/" is only the file.
void red(const Options& options, std::string& name) {
  name.resize(without_trailing_slashes(name).size());
  if (options.rflg && name.find('/') != std::string::npos) {
    name.clear();
    error(Error::Restricted);
  }
}

// Reads what follows the blank after a command's letter.
void read_argument(Input& input, Files& files) {
  while (input.take(' ')) continue;
  files.Xqt = input.take('!');
  files.file.clear();
  for (int c = 0; (c = input.getchr()) != '\n';) {
    if (c == kEndOfInput || (c == ' ' && !files.Xqt)) error(Error::BadFileName);
    if (files.file.size() == kMaxFileNameLength) error(Error::FileNameTooLong);
    files.file += static_cast<char>(c);
  }
  if (files.file.empty()) error(Error::BadFileName);
}

}  // namespace

bool filename(Editor& editor) {
  Files& files = editor.files;
  const int letter = editor.current.cmd_c;
  const int c = editor.input.getchr();
  if (c == '\n' || c == kEndOfInput) {
    if (files.savedfile.empty() && letter != 'f') error(Error::BadFileName);
    red(editor.options, files.savedfile);
    files.file = files.savedfile;
    files.Xqt = false;
    return false;
  }
  if (c != ' ') error(Error::NoSpaceAfterCommand);

  read_argument(editor.input, files);
  if (files.Xqt) {
    if (letter == 'f') error(Error::IllegalRedirection);
    return true;
  }
  // A name that is refused displaces the old one all the same, and is refused again when used.
  const bool remember = files.savedfile.empty() || letter == 'e' || letter == 'E' || letter == 'f';
  if (remember) files.savedfile = files.file;
  red(editor.options, files.file);
  if (remember) files.savedfile = files.file;
  return true;
}

Descriptor eopen(Editor& editor, const std::string& name, int flags) {
  editor.share_standard_files();
  check_signals();
  Descriptor file = open_interruptibly(name.c_str(), flags);
  if (!file) check_signals();
  return file;
}

void exfile(Editor& editor, std::int64_t count) {
  await_command(editor);
  if (editor.options.vflag) editor.display.putd(count);
}

std::int64_t time_of(const struct stat& status) {
  // Times are only compared for equality, so one that wraps round does no harm.
  constexpr std::uint64_t kNanoseconds = 1'000'000'000;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(status.st_mtim.tv_sec) *
                                       kNanoseconds +
                                   static_cast<std::uint64_t>(status.st_mtim.tv_nsec));
}

std::int64_t getime(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 ? time_of(status) : 0;
}

void name_file(Editor& editor) {
  setnoaddr(editor);
  if (filename(editor)) editor.files.savtime = getime(editor.files.file);
  editor.display.puts(editor.files.savedfile);
}

}  // namespace velmora::ed
