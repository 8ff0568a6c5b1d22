/*
 * Turns an error into the "?" answer and keeps it in xcode, from which the help commands print the
 * full message later. report also clears the pending print flags and the unread input, so that the
 * next command starts afresh.
 */
#include "ed/report.h"

#include "ed/address.h"
#include "ed/shell.h"

namespace velmora::ed {
namespace {

void print_last_error(Editor& editor) {
  if (editor.xcode) editor.display.write(labelled_text_of(*editor.xcode) + '\n');
}

}  // namespace

void report(Editor& editor, Error error) {
  editor.xcode = error;
  editor.current.readflg = false;
  editor.pflag = editor.listn = editor.display.listf = false;

  const int letter = editor.current.cmd_c;
  // With vflag off, a failing e or q gives no "?" line.
  if (editor.options.vflag || (letter != 'e' && letter != 'q')) {
    editor.display.write("?");
    editor.display.puts(error == Error::CannotOpenInput ? editor.files.file : "");
  }
  editor.input.discard();

  // The one error that does not end its command, whose file is still to be read.
  if (error != Error::BadFormatSpec) {
    if (editor.files.child) editor.display.flush();
    // Closed before the wait: a child still busy with the pipe might otherwise never end.
    editor.files.io.reset();
    await_command(editor);
  }
  if (editor.hflag) print_last_error(editor);
}

void explain(Editor& editor) {
  newline(editor);
  setnoaddr(editor);
  print_last_error(editor);
}

void toggle_help(Editor& editor) {
  newline(editor);
  setnoaddr(editor);
  editor.hflag = !editor.hflag;
  if (editor.hflag) print_last_error(editor);
}

}  // namespace velmora::ed
