/*
 * Sends signals to a running editor and checks what it prints, saves and leaves behind. Timing is
 * the difficulty: each signal is sent only after expect() has seen some output, or after the fill
 * of a FIFO shows that the editor has begun to read or write. Both ends of such a FIFO are held
 * open by the test, so the editor blocks on it until a signal comes.
 */
#include <sys/ioctl.h>

#include <csignal>

#include "tests/ed/scripts.h"
#include "tests/support/must.h"

namespace velmora::test {
namespace {

// Both ends of a new FIFO, so that the editor finds neither an end of file nor a broken pipe.
Descriptor make_fifo(const char* name) {
  must(mkfifo(name, 0600) == 0, "mkfifo");
  return open_file(name, O_RDWR);
}

// Zero means that the editor has taken all that was written to the FIFO.
int bytes_in(const Descriptor& fifo) {
  int count = 0;
  must(ioctl(fifo.get(), FIONREAD, &count) == 0, "FIONREAD");
  return count;
}

TEST(EdSignals, InterruptAbandonsTheCommand) {
  const Scratch scratch;
  Process ed({.argv = {"ed", "-p>"}, .in = "H\na\nkept\ndropped"});
  // Two prompts in a row, for H and for a, since neither prints anything.
  ed.expect(">>");
  // SIGQUIT must do nothing, so the output below shows a single interrupt. That interrupt ends the
  // input of text and drops the line begun without a newline.
  ed.signal(SIGQUIT);
  ed.signal(SIGINT);
  EXPECT_EQ(ed.expect(">"), "\n" + refusal("Interrupt") + ">");
  ed.send(",p\n");
  EXPECT_EQ(ed.expect(">"), "kept\n>");
  ed.wait_until([&] { return ed.asleep(); });  // it ignores this signal while it writes a prompt
  ed.signal(SIGPIPE);
  EXPECT_EQ(ed.expect(">"), refusal("Write or open on pipe failed") + ">");
}

TEST(EdSignals, InterruptEndsABlockedRead) {
  const Scratch scratch;
  const Descriptor fifo = make_fifo("fifo");
  must(write_all(fifo.get(), "so far\n"), "write");
  Process ed({.argv = {"ed", "fifo"}, .in = ",p\nq\n"});
  ed.wait_until([&] { return bytes_in(fifo) == 0; });
  ed.signal(SIGINT);
  // What was read is kept, and q is accepted without a warning because nothing else had changed.
  EXPECT_EQ(ed.finish().out, "\nQV:ed: WARNING: \aread may be incomplete - beware!\a\n?\nso far\n");
}

TEST(EdSignals, InterruptedReadKeepsEarlierChangesUnsaved) {
  const Scratch scratch;
  const Descriptor fifo = make_fifo("fifo");
  must(write_all(fifo.get(), "so far\n"), "write");
  Process ed({.argv = {"ed"}, .in = "a\nmine\n.\nr fifo\n,p\nq\n"});
  ed.wait_until([&] { return bytes_in(fifo) == 0; });
  ed.signal(SIGINT);
  // Here the last "?" is the answer to q: the line added before the read is still unsaved.
  EXPECT_EQ(ed.finish().out,
            "\nQV:ed: WARNING: \aread may be incomplete - beware!\a\n?\nmine\nso far\n?\n");
}

TEST(EdSignals, TerminateWarnsOnce) {
  const Scratch scratch({{"f", kFive}, {"tmp/"}});
  Process ed({.argv = {"ed", "f"}, .env = {"TMPDIR=tmp"}, .in = "H\n1dp\n"});
  ed.expect("two\n");
  // With unsaved changes the first signal draws only the warning; the second ends the editor,
  // which still removes its temporary file.
  ed.signal(SIGTERM);
  ed.expect(kUnsaved);
  ed.signal(SIGTERM);
  EXPECT_EQ(ed.wait().status, 2);
  EXPECT_TRUE(names_in("tmp").empty());
}

TEST(EdSignals, HangupSavesAChangedBuffer) {
  // The buffer goes to ed.hup in the current directory, or to the one in HOME if a directory is in
  // the way. After a w there is nothing to save.
  const struct {
    std::vector<File> files;
    std::string in;
    std::string saved_in;
  } cases[] = {
      {{}, "1d\n=\n", "ed.hup"},
      {{{"ed.hup/"}}, "1d\n=\n", "home/ed.hup"},
      {{}, "1d\nw\n=\n", ""},
  };
  for (const auto& [files, in, saved_in] : cases) {
    const Scratch scratch(files);
    make_file({"home/f", "a\nb\n"});
    Process ed({.argv = {"ed", "-s", "home/f"}, .env = {"HOME=home"}, .in = in});
    ed.expect("1\n");
    ed.signal(SIGHUP);
    EXPECT_EQ(ed.wait().status, 0);
    if (saved_in.empty()) {
      EXPECT_FALSE(exists("ed.hup"));
    } else {
      EXPECT_EQ(read_file(saved_in), "b\n");
    }
  }
}

TEST(EdSignals, HangupEndsABlockedWriteAndSavesNoHalfDoneCommand) {
  // 15 * 50000 = 750000 bytes, far more than the FIFO takes, so either command blocks halfway.
  const std::string text = repeated("a line of text\n", 50000);
  for (const std::string command : {"g/line/s//word/p\n", "w fifo\n"}) {
    const Scratch scratch({{"f", "first\n" + text}});
    const Descriptor fifo = make_fifo("fifo");
    Process ed({.argv = {"ed", "-s", "f"}, .in = "1d\n" + command, .out_file = "fifo"});
    ed.wait_until([&] { return bytes_in(fifo) > 0; });
    // A signal that comes just before a write begins to block is seen only with the next.
    ed.wait_until([&] { return exists("ed.hup") || (ed.signal(SIGHUP), false); });
    ed.wait_until([&] { return read_file("ed.hup").size() >= text.size(); });
    // The finished 1d is kept, but no "word" from the substitution that was cut off.
    EXPECT_TRUE(read_file("ed.hup") == text) << command;
  }
}

}  // namespace
}  // namespace velmora::test
