/*
 * Keeps the streams of redirections in a list of slots, found again by name and mode. open_stream
 * returns a stream that is already there or has open equip a new one with a writer or a reader.
 * Closing empties the slot for later use, shuts the stream, waits for its command if it has one,
 * and turns failures into warnings.
 */
#include "awk/io/streams.h"

#include <algorithm>
#include <utility>

#include "platform/process.h"

namespace velmora::awk {
namespace {

constexpr std::size_t kMaxStreams = 100;
constexpr std::size_t kStatementBuffer = 4096;  // output is flushed after every statement

Descriptor open_command(Stream& stream, PipeDirection direction) {
  std::optional<ShellPipe> shell = open_shell_pipe(kSystemShell, stream.name.c_str(), direction);
  if (!shell) return {};
  // Kept so that close can wait for the command.
  stream.child = shell->child;
  return std::move(shell->pipe);
}

Descriptor open_descriptor(Stream& stream, Redirection mode) {
  const char* const path = stream.name.c_str();
  switch (mode) {
    case Redirection::ToFile: return open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
    case Redirection::Append: return open_file(path, O_WRONLY | O_CREAT | O_APPEND);
    case Redirection::ToCommand: return open_command(stream, PipeDirection::ToChild);
    case Redirection::FromCommand: return open_command(stream, PipeDirection::FromChild);
    default: return open_file(path, O_RDONLY);
  }
}

}  // namespace

std::shared_ptr<Stream> Streams::open_stream(Redirection mode, std::string_view name) {
  if (name.empty()) fatal(":75:Null file name in print or getline");
  // After `print > "f"`, a `print >> "f"` finds the same stream. Opening still goes by the mode as
  // given, so whichever comes first decides whether the file is truncated.
  const Redirection recorded = mode == Redirection::Append ? Redirection::ToFile : mode;
  for (const std::shared_ptr<Stream>& stream : open_streams_) {
    if (stream && stream->mode == recorded && stream->name == name) return stream;
  }

  auto slot = std::ranges::find(open_streams_, std::shared_ptr<Stream>());
  if (slot == open_streams_.end()) {
    // Slots emptied by close are used again, so the limit is on streams open at once.
    if (open_streams_.size() == kMaxStreams) fatal(":76:%s makes too many open files", name);
    slot = open_streams_.emplace(slot);
  }
  // Lets earlier output of the program come out before that of a command started here.
  out_.flush();
  const auto stream = std::make_shared<Stream>();
  stream->name = name;
  stream->mode = recorded;
  // On failure the slot stays null, which is both the result and the mark of a free slot.
  if (open(*stream, mode)) *slot = stream;
  return *slot;
}

bool Streams::open(Stream& stream, Redirection mode) {
  if (mode == Redirection::FromFile && stream.name == "-") {
    // Shares the reader of the main input, because bytes it has already buffered could not be read
    // from the descriptor again.
    stream.reader = standard_input_;
    return true;
  }
  Descriptor file = open_descriptor(stream, mode);
  if (!file) return false;
  if (mode == Redirection::FromFile || mode == Redirection::FromCommand) {
    // The reader takes the bare descriptor number, so it must be made before `file` is moved from;
    // `stream.input` then owns the descriptor.
    stream.reader = std::make_shared<RecordReader>(file.get(), RecordReader::kStreamBlock);
    stream.input = std::move(file);
  } else {
    stream.writer.emplace(std::move(file), kStatementBuffer);
  }
  return true;
}

void Streams::close(std::string_view name) {
  for (std::shared_ptr<Stream>& slot : open_streams_) {
    // Goes through all the slots, as one name may be open both for writing and for reading. A name
    // that is not open is passed over in silence.
    if (slot && slot->name == name) close(slot, ":78:I/O error occurred closing %s");
  }
}

void Streams::close_all() {
  for (std::shared_ptr<Stream>& slot : open_streams_) {
    if (slot) close(slot, ":79:I/O error occurred while closing %s");
  }
}

void Streams::close(std::shared_ptr<Stream>& slot, std::string_view failure) {
  // The slot is free from here on, while this pointer keeps the stream alive. A statement that
  // still holds the stream can tell by `closed`.
  const std::shared_ptr<Stream> stream = std::move(slot);
  const auto complain = [&](std::string_view reference) {
    diagnostics_.warning(reference, stream->name);
    diagnostics_.data_lost = true;
  };
  stream->closed = true;

  // Asked before closing, to tell an earlier failure from one of the closing itself. The earlier
  // one gets its own warning, and a failed close after it adds none.
  const bool had_failed = (stream->writer ? stream->writer->error() : stream->reader->error()) != 0;
  if (had_failed) complain(":42:I/O error occurred on %s");
  const bool closed = stream->writer ? stream->writer->close() : stream->input.close();
  // Comes after the pipe is closed: a command that reads to the end of its input would otherwise
  // not finish, and the wait would not either.
  const bool ended = !stream->child || wait_for(*stream->child);
  if ((!closed && !had_failed) || !ended) complain(failure);
}

}  // namespace velmora::awk
