// The state of the editor, which every command is given.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ed/buffer.h"
#include "ed/display.h"
#include "ed/errors.h"
#include "ed/input.h"
#include "platform/encryption.h"
#include "platform/regex.h"

namespace velmora::ed {

constexpr std::size_t kMaxFileNameLength = 255;

// What becomes of a file that is read.
enum class Decipher { Never, Always, IfEnciphered };

// Which signals were being ignored at start-up; children get that back.
struct IgnoredAtStart {
  bool oldquit = false;
  bool oldpipe = false;
};

struct Options {
  bool vflag = true;   // byte counts, "!" and warnings of unsaved changes; off with -s
  bool shflg = false;  // prompting
  bool rflg = false;   // restricted mode
  std::string prompt = "*";
  Decipher crflag = Decipher::Never;  // otherwise a key is asked for
  std::optional<std::string> file;
  IgnoredAtStart ignored;
};

// What belongs to the command at hand.
struct Current {
  std::optional<Range> range;  // as typed
  int cmd_c = 0;               // its letter, once that has been read
  bool readflg = false;        // it is reading a file
  bool held_lines = false;     // the buffer was not empty when that read began
};

struct Files {
  std::string savedfile;  // the remembered name
  std::string file;       // the name, or the shell command, that the command at hand was given
  bool Xqt = false;       // it is a shell command
  Descriptor io;
  std::optional<pid_t> child;  // at the other end of `io`
  std::int64_t savtime = 0;    // when the remembered file was last changed, as far as is known
  bool eflg = true;            // the next file read is the one whose time is to be remembered
  bool fflg = false;           // the next file read may bring a format specification
  bool Short = false;          // the lack of space has been reported, and the user may insist
};

struct Keys {
  CryptFilter perm;
  Decipher crflag = Decipher::Never;
  bool xflag = false;  // a key was asked for, so the temporary file gets one

  // Whether files are enciphered when written. It stays so if the filter fails.
  bool kflag() const { return crflag != Decipher::Never; }
};

struct Editor {
  Editor(Options initial, Writer out) : options(std::move(initial)), display(std::move(out)) {}

  // Before another process, or a file under another name, may use standard input or output.
  void share_standard_files() {
    display.flush();
    input.give_back();
  }

  // Records the state for undo, except within a global command, which is undone as a whole.
  void save() {
    if (!globflg) buffer.save();
  }

  Options options;
  Display display;
  Input input{display};
  Buffer buffer;
  Files files;
  Keys keys;
  Current current;

  bool pflag = false;       // the current line is to be printed after this command
  bool listn = false;       // with its number
  bool globflg = false;     // a global command is running its list
  bool unfinished = false;  // an s, t, g or v has changed only some of its lines
  bool input_done = false;  // the commands have ended with their input, and ed may too

  Regex expbuf;                       // the last expression
  std::optional<std::string> savrhs;  // the last replacement
  std::string savcmd;                 // the last shell escape
  std::string genbuf;                 // where s builds a line; kept for the sake of its memory

  bool hflag = false;          // help mode
  std::optional<Error> xcode;  // the last error; once there is one, the exit status is not 0
};

}  // namespace velmora::ed
