/*
 * Runs the sed command on scripts and compares its output, messages and exit status. The helpers
 * turn a script and its expected message into a case, and expect_cases runs a list of them.
 * Accepted forms come first, then mistakes, then the limits, where a script that just fits is
 * paired with one that goes a step too far.
 */
#include "tests/sed/sed_cases.h"

namespace velmora::test {
namespace {

// The script gets empty input and must give no output, so the message and the status are all that
// counts.
Case refused(const std::string& script, const std::string& message, int status = 2) {
  return reporting(sed_error(message), status, edits(script, "", ""));
}

// For the messages that end in the line.
Case refused_line(const std::string& line, const std::string& message) {
  return refused(line, message + ": " + line);
}

// Lines that begin with the prefix and end in different numbers.
std::string numbered(const std::string& prefix, int count) {
  // A count of 3 and a colon give the labels :0, :1 and :2, each on its own line.
  std::string lines;
  for (int i = 0; i < count; ++i) lines += prefix + std::to_string(i) + "\n";
  return lines;
}

TEST(SedCompiler, CommandLine) {
  // With -g, s/b/c/2 still changes only the second match, so aaa becomes bbb and then bcb. #n
  // works at the start of a later piece too, so p there prints its line once. The long file has
  // more bytes than a single line may have, but its lines are short.
  expect_cases(
      {
          {.name = "no arguments", .argv = {"sed"}, .in_file = "quiet"},
          {.name = "no script",
           .argv = {"sed", "-n"},
           .err = sed_error("Incorrect usage"),
           .status = 2},
          {.name = "bad option",
           .argv = {"sed", "-i", "p"},
           .err = sed_error("Illegal option -- i"),
           .status = 2},
          {.name = "-g", .argv = {"sed", "-g", "s/a/b/;s/b/c/2"}, .in = "aaa\n", .out = "bcb\n"},
          {.name = "-g for the pieces after it",
           .argv = {"sed", "-e", "s/a/b/", "-g", "-e", "s/a/c/"},
           .in = "aaa\n",
           .out = "bcc\n"},
          {.name = "#n in a later piece",
           .argv = {"sed", "-e", "p", "-e", "#n"},
           .in = "a\n",
           .out = "a\n"},
          {.name = "pieces share blocks, labels and the last expression",
           .argv = {"sed", "-e", "/x/{", "-e", "bend", "-e", "}", "-e", "d;:end", "-e", "s//y/"},
           .in = "a\nx\n",
           .out = "y\n"},
          {.name = "#n, and no last newline",
           .argv = {"sed", "-f", "quiet"},
           .in = "a\nb\n",
           .out = "b\n"},
          {.name = "a long file", .argv = {"sed", "-f", "long"}, .in = "a\n", .out = "b\n"},
          {.name = "missing file",
           .argv = {"sed", "-f", "no"},
           .err = sed_error("Cannot open pattern-file no: No such file or directory"),
           .status = 2},
          {.name = "unreadable file",
           .argv = {"sed", "-f", "."},
           .err = sed_error("Read error in .: Is a directory"),
           .status = 2},
      },
      {{"quiet", "#no printing\n2p"}, {"long", repeated("\n", 4094) + "s/a/b/\n"}});
}

TEST(SedCompiler, AcceptedForms) {
  // An empty expression means the last one in the script, not the last one run: on ab the first
  // branch skips /b/, and yet s//-/ replaces the b. Text after a closing brace is ignored, so
  // 1{p};p prints one line. In inserted text leading blanks stay, a backslash is dropped before an
  // ordinary character, and a semicolon ends nothing.
  expect_cases({
      edits("", "a\n", "a\n"),
      edits("# remark\n\t; p;p", "a\n", "a\na\na\n"),
      prints("1;2 !!p", "a\nb\nc\n", "c\n"),
      prints("1{p};p", "a\nb\n", "a\n"),
      prints("1!{/b/{s/b/c/p}\n}", "b\nb\nd\n", "c\n"),
      prints(repeated("{", 100) + "p" + repeated("\n}", 100), "a\n", "a\n"),
      prints("\\,a\\,/,p", "a,/\na\n", "a,/\n"),
      edits("s/[]/][^]/]/x/", "/a\n", "x\n"),
      edits("s\ny", "a\n", "a\n"),
      edits("p\np;a\\", "a\n", "a\na\n"),
      edits("i\\\n  one\\\nt\\wo\\\\;p", "a\n", "  one\ntwo\\;p\na\n"),
      edits("/a/b x\n/b/b x\n:x\ns//-/", "ab\n", "a-\n"),
  });
}

TEST(SedCompiler, Mistakes) {
  // Each line gets a run of its own, because the first mistake decides the message.
  for (const char* line :
       {"p ;p", "p ", "pp", "1,p", "/a", "/[/p", "/\\(/p", "/a\\\nb/p", "a text", "rfile", "w",
        "s/a/b", "s/a/b/pg", "s/a/b/0", R"(s/\(a\)/\2/)", "y/abc/xy/", "y/a/b"}) {
    expect_cases({refused_line(line, "Command garbled")});
  }
  // Some of these messages quote the line and some do not. A label runs to the end of its line, so
  // b a;p looks for a;p. #n is refused as the second line of a piece, though it is accepted as the
  // first line of one.
  expect_cases({
      refused("p\n#n", "Unrecognized command: #n"),
      refused_line("1! p", "Unrecognized command"),
      refused_line("1", "Unrecognized command"),
      refused_line("1:a", "No addresses allowed"),
      refused_line("{1}", "No addresses allowed"),
      refused_line("1,2q", "Only one address allowed"),
      refused("{p", "Too many {'s"),
      refused("p}", "Too many }'s"),
      refused("s//x/", "First RE may not be null"),
      refused(":a\n: a", "Duplicate labels: : a"),
      refused("b a;p", "Undefined label: a;p"),
      refused("w no/f", "Cannot create no/f: No such file or directory"),
      refused("s/a/b/w no/f", "Cannot open no/f: No such file or directory"),
  });
}

TEST(SedCompiler, Limits) {
  // 127 ranges and one single address make 255 line numbers, the most that fit, with only 128
  // commands, so that no other limit is reached first.
  const std::string numbers = repeated("1,2h\n", 127) + "1h\n";
  // Each of these sits exactly on a limit: 3999 characters in a line, 199 commands, 255 line
  // numbers, 48 labels, 9 output files, a file name of 39 characters, and the suffix 512 with a
  // label of 7.
  for (const std::string& script :
       {repeated(";", 3999), repeated("h\n", 199), numbers, numbered(":", 48), numbered("w f", 9),
        "w " + repeated("f", 39), std::string("s/a/b/512;:abcdefg")}) {
    expect_cases({edits(script, "", "")});
  }
  // One step beyond each limit above. A branch to a new label needs a place among the labels too,
  // and a tenth w is refused even though it names f0 again. The overlong line ends with status 1,
  // the others with 2.
  expect_cases({
      refused(repeated(";", 4000), "Line too long", 1),
      refused(repeated("h\n", 199) + "p", "Too many commands, last: p"),
      refused(repeated("h\n", 199) + "{", "Too many commands: {"),
      refused(numbers + "1p", "Too many line numbers"),
      refused(numbered(":", 48) + "b x", "Too many labels: b x"),
      refused(numbered("w f", 9) + "w f0", "Too many files in w commands"),
      refused_line("w " + repeated("f", 40), "Too much text"),
      refused_line("s/a/b/513", "Suffix too large - 512 max"),
      refused_line(":abcdefgh", "Label too long"),
  });
}

}  // namespace
}  // namespace velmora::test
