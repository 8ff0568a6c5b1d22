/*
 * Checks that a reader which fetched more than it handed out leaves the remainder for the next
 * user of the same descriptor.
 */
#include "platform/shared_reader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include "tests/support/must.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

TEST(SharedReader, LeavesWhatItHasNotTaken) {
  const std::string text = repeated("0123456789", 2000);
  const Scratch scratch({{"file", text}});
  const Descriptor file = open_file("file", O_RDONLY);
  Pipe pipe = make_pipe().value();
  int ends[2];
  must(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "socketpair");
  Pipe socket{Descriptor(ends[0]), Descriptor(ends[1])};
  for (Pipe* channel : {&pipe, &socket}) {
    // All 20,000 bytes are written before anyone reads, so they must fit in the channel's buffer.
    // Closing the end lets read_to_end finish.
    must(write_all(channel->write_end.get(), text) && channel->write_end.close(), "write");
  }

  // A file can seek back, but a pipe and a socket cannot.
  for (const int fd : {file.get(), pipe.read_end.get(), socket.read_end.get()}) {
    SharedReader reader(fd);
    std::string taken;
    while (taken.size() < 10001 && (!reader.empty() || reader.refill() > 0)) taken += reader.take();
    reader.give_back();
    EXPECT_EQ(taken, text.substr(0, 10001));
    EXPECT_EQ(read_to_end(fd), text.substr(10001));
    EXPECT_EQ(reader.refill(), 0);
  }
}

}  // namespace
}  // namespace velmora::test
