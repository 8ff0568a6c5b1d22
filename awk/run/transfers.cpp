// print, printf, getline and close.

#include <cerrno>

#include "awk/run/evaluate.h"

namespace velmora::awk {
namespace {

// Where one statement writes. A redirected stream is flushed at the statement's end.
class Destination {
 public:
  // Runs before any item of a print is evaluated, so the file or command is open by then. Without
  // a redirection `stream_` stays null and the output goes to `awk_.out`.
  Destination(Interpreter& awk, const Node& statement) : awk_(awk) {
    if (statement.redirection == Redirection::None) return;
    const Held name = hold(awk, statement.args[1]);
    redir_stream(statement.redirection, text(awk, *name));
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;
  ~Destination() {
    if (stream_) stream_->writer->flush();
  }

  Writer& writer() {
    if (!stream_) return awk_.out;
    if (stream_->closed) {  // by a function among the items; the rest of them must not be lost
      // Opening with ToFile again would wipe out what the earlier items wrote, so a file is
      // continued with Append. Other modes are used again as they are.
      const bool file = stream_->mode == Redirection::ToFile;
      redir_stream(file ? Redirection::Append : stream_->mode, stream_->name);
    }
    return *stream_->writer;
  }

 private:
  void redir_stream(Redirection mode, std::string_view name) {
    std::shared_ptr<Stream> stream = awk_.streams.open_stream(mode, name);
    if (!stream) fatal(kCannotOpenFile, name, strerror(errno));
    // `name` may belong to the stream held until now, so that one is let go only after the last
    // use of `name`.
    stream_ = std::move(stream);
  }

  Interpreter& awk_;
  std::shared_ptr<Stream> stream_;
};

// Finding the variable may read on, which would spoil a mere view of the record.
void assign_record(Interpreter& awk, const Node* variable, std::string_view record) {
  const Held copy = working_copy(awk, record);
  assign(awk, evaluate(awk, variable), copy->str);
}

// Gives 1 for a record, 0 when there is none and -1 when the stream cannot be opened, where a
// print would be fatal.
int getline_from_stream(Interpreter& awk, const Node& node) {
  const std::shared_ptr<Stream> stream =
      awk.streams.open_stream(node.redirection, text(awk, *hold(awk, node.args[1])));
  if (!stream) return -1;
  const std::optional<std::string_view> record =
      stream->reader->readrec(text(awk, awk.variables.rs));
  if (!record) return 0;
  if (node.args[0] != nullptr) {
    assign_record(awk, node.args[0], *record);
  } else {
    awk.record.set(*record);
  }
  return 1;
}

bool getline_from_input(Interpreter& awk, const Node* variable) {
  if (variable == nullptr) return awk.input.rec_next(awk.record);
  awk.record.forget_fields();
  const std::optional<std::string_view> record = awk.input.rec_next();
  assign_record(awk, variable, record.value_or(""));
  return record.has_value();
}

}  // namespace

void x_print(Interpreter& awk, const Node& node) {
  Destination destination(awk, node);
  for (const Node* item = node.args[0]; item != nullptr; item = item->link) {
    const Held value = hold(awk, item);
    const std::string_view string = text(awk, *value);
    // Asked for after the item is evaluated, since a function called there may have closed the
    // stream.
    Writer& out = destination.writer();
    out.write(string);
    // OFS follows each item but the last, and ORS follows that one. Both are looked up at this
    // moment, so an item that changes OFS affects the separator right after it.
    out.write(text(awk, item->link != nullptr ? awk.variables.ofs : awk.variables.ors));
  }
}

void x_printf(Interpreter& awk, const Node& node) {
  // The whole text is made before the destination is opened, so no function among the arguments
  // can close the stream in between.
  const Held output =
      hold(awk, format_list(awk, *node.args[0], ":63:printf string %.40s ... too long"));
  Destination(awk, node).writer().write(output->str);
}

Value& x_getline(Interpreter& awk, const Node& node) {
  // Pending output goes out first, so that a prompt is visible before the program waits for an
  // answer.
  awk.out.flush();
  if (node.redirection != Redirection::None) return new_number(awk, getline_from_stream(awk, node));
  return new_number(awk, getline_from_input(awk, node.args[0]) ? 1 : 0);
}

void x_close(Interpreter& awk, const Node& node) {
  awk.streams.close(text(awk, *hold(awk, node.args[0])));
}

}  // namespace velmora::awk
