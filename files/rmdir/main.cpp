// rmdir: removes empty directories.

#include <unistd.h>

#include <string>

#include "platform/command.h"
#include "platform/message.h"
#include "platform/options.h"
#include "platform/path.h"
#include "platform/writer.h"

namespace velmora::rmdir {
namespace {

constexpr int kCannotSetUser = 1;
constexpr int kTrouble = 2;

constexpr std::string_view kUsage = ":442:Usage: rmdir [-ps] dirname ...\n";

struct Options {
  bool pflag = false;  // remove the parents too
  bool sflag = false;  // and say nothing about it
};

struct Reason {
  int error;
  std::string_view id;
  std::string_view text;
};

// These texts serve remove_one only; with -p, errors go straight to system_reason. So does a code
// that is not listed here, such as the one for a directory that still has entries.
constexpr Reason kReasons[] = {
    {ENOENT, ":448", "Directory does not exist"},
    {EIO, ":451", "I/O error accessing file system"},
    {EACCES, ":449", "Search or write permission needed"},
    {EBUSY, ":450", "Directory is a mount point or in use"},
    {ENOTDIR, ":447", "Path component not a directory"},
    {EINVAL, ":452", "Cannot remove current directory or .."},
    {EROFS, "qvsyserr:33", "Read-only file system"},
};

// POSIX lets rmdir report a directory with entries as either EEXIST or ENOTEMPTY, so both get one
// text.
std::string_view system_reason(int error) {
  const bool not_empty = error == EEXIST || error == ENOTEMPTY;
  return not_empty ? gettxt("qvsyserr:96", "Directory not empty") : strerror(error);
}

std::string_view reason_for(int error) {
  for (const Reason& reason : kReasons) {
    if (reason.error == error) return gettxt(reason.id, reason.text);
  }
  return system_reason(error);
}

// For the two refusals the outcome itself is the reason, and the error is not looked at.
std::string_view reason_for(PathRemoval removal, int error) {
  switch (removal) {
    case PathRemoval::CurrentDirectory: return gettxt(":445", "Cannot remove current directory");
    case PathRemoval::DotOrDotDot: return gettxt(":444", "Cannot remove . or ..");
    default: return system_reason(error);
  }
}

bool remove_one(const char* operand) {
  if (::rmdir(operand) == 0) return true;
  pfmt(Severity::Error, kNamedError, operand, reason_for(errno));
  return false;
}

bool remove_with_parents(const char* operand, const Options& options, Writer& out) {
  std::string rest = operand;
  const PathRemoval removal = remove_path(rest);
  if (removal != PathRemoval::Whole) {
    // -s silences the failure as well as the success, but false still turns the exit status into
    // 2.
    if (options.sflag) return false;
    pfmt(Severity::Error, ":446:%s: %s not removed: %s\n", operand, rest,
         reason_for(removal, errno));
    return false;
  }
  if (!options.sflag) {
    out.write(diagnostic(Severity::Info, ":443:%s: Whole path removed.\n", operand));
    out.flush();  // so that it keeps its place among the errors
  }
  return true;
}

int run(Arguments arguments) {
  // Gives up the rights of a set-user-ID program before any directory is touched, so that removals
  // are judged by what the real user may do. Going on after a failure would keep those rights,
  // hence the early end.
  if (setuid(getuid()) != 0) fail(kCannotSetUser, ":441:setuid() failed: %s\n", strerror(errno));

  Options options;
  OptionParser parser(arguments, "ps");
  while (const char letter = parser.getopt()) {
    // A bad letter matches no case and is caught by parser.failed() after the loop. -s without -p
    // changes nothing, as remove_one does not see the options.
    switch (letter) {
      case 'p': options.pflag = true; break;
      case 's': options.sflag = true; break;
    }
  }
  if (parser.failed()) fail_with_usage(kTrouble, kUsage);
  if (arguments.empty()) fail_incorrect_usage(kTrouble, kUsage);

  Writer out = Writer::standard_output();
  int status = 0;
  // A failed operand does not stop the ones after it, and a later success does not reset the
  // status.
  for (const char* operand : parser.operands()) {
    if (!(options.pflag ? remove_with_parents(operand, options, out) : remove_one(operand))) {
      status = kTrouble;
    }
  }
  return out.finish() ? status : kTrouble;
}

}  // namespace
}  // namespace velmora::rmdir

int main(int argc, char** argv) {
  return velmora::run_command({.name = "rmdir"}, argc, argv, velmora::rmdir::run);
}
