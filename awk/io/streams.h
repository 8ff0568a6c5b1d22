// The files and commands that redirections have opened.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "awk/diagnostics.h"
#include "awk/io/record_reader.h"
#include "awk/io/redirection.h"
#include "platform/descriptor.h"
#include "platform/writer.h"

namespace velmora::awk {

struct Stream {
  std::string name;
  Redirection mode;  // never Append: `>` and `>>` to one name are one stream
  bool closed = false;
  std::optional<pid_t> child;

  std::optional<Writer> writer;  // of an output stream

  Descriptor input;  // of an input stream, unless that is standard input
  std::shared_ptr<RecordReader> reader;
};

class Streams {
 public:
  // `out` is flushed before anything is opened.
  Streams(Diagnostics& diagnostics, std::shared_ptr<RecordReader> standard_input, Writer& out)
      : diagnostics_(diagnostics), standard_input_(std::move(standard_input)), out_(out) {}

  // The stream of that name and mode, opened if need be; null, with errno set, if that fails. The
  // program may close a stream while a statement is still using it, hence the shared pointer.
  std::shared_ptr<Stream> open_stream(Redirection mode, std::string_view name);

  // These wait for the commands, and warn of streams that have failed.
  void close(std::string_view name);
  void close_all();

 private:
  bool open(Stream& stream, Redirection mode);
  void close(std::shared_ptr<Stream>& slot, std::string_view failure);

  Diagnostics& diagnostics_;
  std::shared_ptr<RecordReader> standard_input_;
  Writer& out_;
  std::vector<std::shared_ptr<Stream>> open_streams_;  // null where one was closed
};

}  // namespace velmora::awk
