/*
 * Exercises line reading, buffered writing and temporary files on real descriptors. The tests use
 * relative names, which resolve inside the Scratch directory each one sets up first. What a writer
 * or a temporary file leaves behind is then read back by name or by listing the directory.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>

#include "platform/reader.h"
#include "platform/temporary.h"
#include "platform/writer.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

TEST(LineReader, GivesTheSameLinesWhateverTheBlockSize) {
  const Scratch scratch({{.name = "f", .contents = "one\n\na longer line\nlast"}});
  // The text has 23 bytes, so the sizes run from one that splits lines across reads to some that
  // hold it whole.
  for (std::size_t block_size = 1; block_size < 30; ++block_size) {
    const Descriptor file = open_file("f", O_RDONLY);
    LineReader reader(file.get(), block_size);
    std::vector<std::string> lines;
    while (!reader.at_end()) {
      EXPECT_FALSE(reader.unterminated());
      lines.emplace_back(reader.next().value());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "a longer line", "last"}));
    EXPECT_TRUE(reader.unterminated());
  }
}

TEST(Writer, KeepsTheOrderOfSmallAndLargePieces) {
  const Scratch scratch;
  // With 8 as the capacity, ten digits exceed it, and the last line with its newline is exactly 8
  // bytes.
  Writer out(create_exclusively("f"), 8);
  out.put('<');
  out.write("0123456789");
  out.write_number(-42, 9);
  out.write_line("1234567");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(read_file("f"), "<0123456789      -421234567\n");
}

TEST(Writer, RemembersAFailure) {
  // Writes to /dev/full fail with ENOSPC, and close must still report the failure that flush met.
  Writer out(open_file("/dev/full", O_WRONLY));
  out.put('x');
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.close());
  EXPECT_EQ(out.error(), ENOSPC);
}

TEST(Temporary, IsPrivateExclusiveAndRemoved) {
  // The link dangles, so following it would create victim, which the listing at the end would
  // show.
  const Scratch scratch({{.name = "planted", .link = "victim"}});
  EXPECT_FALSE(create_exclusively("planted"));
  {
    const TemporaryFile dropped = create_temporary("t").value();
    EXPECT_EQ(status_of(dropped.name.path()).st_mode & ALLPERMS, 0600U);
    EXPECT_TRUE(create_temporary("t")->name.rename_to("kept"));
    EXPECT_TRUE(create_nameless("t"));
    EXPECT_TRUE(can_create_in("."));
    EXPECT_FALSE(can_create_in("missing"));
    EXPECT_EQ(errno, ENOENT);
  }
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"kept", "planted"}));
}

TEST(Temporary, NamelessHasNoNameEvenForAMoment) {
  const Scratch scratch;
  if (!open_file(".", O_RDWR | O_TMPFILE, 0600)) GTEST_SKIP() << "no nameless files here";
  // Without IN_NONBLOCK the final read would wait forever when, as wanted, no event came.
  const Descriptor watch(inotify_init1(IN_NONBLOCK));
  ASSERT_GE(inotify_add_watch(watch.get(), ".", IN_CREATE), 0);
  const Descriptor nameless = create_nameless("./t");
  ASSERT_TRUE(nameless);
  EXPECT_EQ(write(nameless.get(), "x", 1), 1);
  char event[sizeof(inotify_event) + NAME_MAX + 1];
  EXPECT_EQ(read(watch.get(), event, sizeof event), -1) << "a name was made";
}

}  // namespace
}  // namespace velmora::test
