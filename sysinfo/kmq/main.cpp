// kmq: lists the entries of the STREAMS module "kmp" on the terminal.

#include <unistd.h>

#include <cerrno>
#include <span>

#include "platform/command.h"
#include "platform/streams.h"
#include "platform/writer.h"

namespace velmora::kmq {
namespace {

constexpr int kFailure = 1;
constexpr int kTimeoutSeconds = 30;

// The module marks the end of its entries by failing the request.
void list_entries(Stream& stream, Writer& out) {
  for (int count = 0;;) {
    KmpRecord record{.index = count};
    if (!stream.send({kKmpQuery, kTimeoutSeconds, writable_bytes(std::span(&record, 1))})) return;
    out.write(formatted("%2d%c %-16s (%s)\n", ++count, record.active != 0 ? '*' : ' ',
                        record.name.view(), record.description.view()));
  }
}

int run(Arguments) {
  Stream stream(STDIN_FILENO);
  if (!stream.push("kmp")) fail(kFailure, ":101:Cannot push `kmp': %s\n", strerror(errno));
  Writer out = Writer::standard_output();
  list_entries(stream, out);
  const bool written = out.finish();
  if (!stream.pop()) fail(kFailure, ":102:Cannot pop `kmp': %s\n", strerror(errno));
  return written ? 0 : kFailure;
}

}  // namespace
}  // namespace velmora::kmq

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "kmq", .catalog = "qvmesg", .failure = kmq::kFailure}, argc, argv,
                     kmq::run);
}
