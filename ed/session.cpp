#include "ed/session.h"

#include <functional>
#include <new>

#include "ed/commands.h"
#include "ed/keys.h"
#include "ed/read.h"
#include "ed/report.h"
#include "ed/write.h"
#include "platform/command.h"

namespace velmora::ed {
namespace {

// Deriving keys takes a while. An interrupt meanwhile would leave the file unread.
void prepare(Editor& editor) {
  const IgnoredSignal interrupt(SIGINT);
  const Options& options = editor.options;
  if (options.crflag != Decipher::Never && !set_key(editor, options.crflag)) {
    editor.display.write(labelled_text_of(Error::NoEncryption));
  }
  if (options.file && options.file->size() > kMaxFileNameLength) {
    editor.display.flush();
    fail(kTrouble, ":226:file name too long\n");
  }
  init(editor);
}

void start(Editor& editor) {
  prepare(editor);
  if (!editor.options.file) return;
  editor.files.savedfile = *editor.options.file;
  const Input::List first_command(editor.input, "e");
  commands(editor);
}

// The end of the input ends ed as q does, but without an exception: starting ed on no commands
// should cost little more than starting it.
void obey_input(Editor& editor) {
  commands(editor);
  guard_changes(editor);
  editor.input_done = true;
}

void onintr(Editor& editor) {
  editor.display.write("\n");
  editor.input.forget_line();
  if (editor.current.readflg) {
    editor.display.message(Severity::Warning, ":228:\aread may be incomplete - beware!\a\n");
    // What the buffer held before the read may not have been written.
    if (!editor.current.held_lines) editor.buffer.fchange = false;
  }
  report(editor, Error::Interrupt);
}

[[noreturn]] void onhup(Editor& editor, bool unfinished) {
  // Nothing may come between the user and the saved buffer.
  for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) std::signal(signal, SIG_IGN);
  while (take_noted_signal() != 0) continue;
  Buffer& buffer = editor.buffer;
  try {
    if (unfinished && buffer.fchange) buffer.undo();
    if (buffer.dol() != 0 && buffer.fchange) write_hangup_file(editor);
  } catch (const Failure& failure) {
    editor.input.forget_line();
    report(editor, failure.error);
  }
  throw Quit{};
}

void act_on(Editor& editor, int signal, bool unfinished) {
  editor.display.resume();
  switch (signal) {
    case SIGHUP: onhup(editor, unfinished);
    case SIGINT: onintr(editor); break;
    case SIGPIPE: report(editor, Error::PipeFailed); break;
    default: quit(editor);
  }
}

// Takes a step, and answers whatever abandons it. An answer may be abandoned in its turn.
void attempt(Editor& editor, void (*first)(Editor&)) {
  std::function<void()> step = [&] { first(editor); };
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      step = [&editor, failure] { report(editor, failure.error); };
    } catch (const std::bad_alloc&) {
      step = [&editor] { report(editor, Error::OutOfMemory); };
    } catch (const Signalled& noted) {
      step = [&editor, signal = noted.signal, unfinished = editor.unfinished] {
        act_on(editor, signal, unfinished);
      };
    }
    editor.globflg = editor.unfinished = false;
  }
}

}  // namespace

int edit(Options options, Writer out) {
  Editor editor(std::move(options), std::move(out));
  try {
    attempt(editor, start);
    while (!editor.input_done) attempt(editor, obey_input);
  } catch (const Quit&) {
    // q, or a signal that ends ed: the same way out as the end of the input.
  }
  const bool written = editor.display.finish();
  return written && !editor.xcode && !editor.input.failed() ? 0 : kTrouble;
}

}  // namespace velmora::ed
