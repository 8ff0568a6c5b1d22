// Runs a job and its floor in turn, and prints the ratio of their median wall times.
//
//   measure [-n RUNS] [-m MIB] [-i FILE] [-o FILE] [-p COMMAND] [-s STATUS]
//           LABEL TARGET JOB... :: FLOOR...
//
//   -n  how often each is run (7), after one run to warm the caches
//   -m  the target for the job's peak memory
//   -i  standard input of both (/dev/null)
//   -o  standard output of both (/dev/null), made anew for each run
//   -p  a command for the host's shell that prepares each run, outside the time
//   -s  a status beside 0 that counts as success
//
// A TARGET of "-" is none. The status is 1 when a target is missed.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/number.h"
#include "platform/options.h"
#include "platform/writer.h"

namespace velmora::bench {
namespace {

constexpr int kTrouble = 2;
constexpr int kCannotStart = 127;
constexpr const char* kNull = "/dev/null";

struct Options {
  std::int64_t runs = 7;
  std::int64_t memory_target = 0;
  const char* input = kNull;
  const char* output = nullptr;
  const char* prepare = nullptr;
  std::int64_t status = 0;
};

struct Contender {
  std::vector<char*> argv;
  std::vector<double> milliseconds;
  double peak_mib = 0;

  explicit Contender(Arguments words) : argv(words.begin(), words.end()) {
    argv.push_back(nullptr);
  }

  double median() {
    std::ranges::sort(milliseconds);
    return milliseconds[milliseconds.size() / 2];
  }
};

Options parse_options(OptionParser& parser) {
  Options options;
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'n': options.runs = leading_integer(parser.optarg()); break;
      case 'm': options.memory_target = leading_integer(parser.optarg()); break;
      case 'i': options.input = parser.optarg(); break;
      case 'o': options.output = parser.optarg(); break;
      case 'p': options.prepare = parser.optarg(); break;
      case 's': options.status = leading_integer(parser.optarg()); break;
      default: throw Exit{kTrouble};
    }
  }
  return options;
}

void run_once(Contender& contender, const Options& options) {
  if (options.prepare != nullptr && std::system(options.prepare) != 0) {
    fail(kTrouble, kNamedError, options.prepare, "failed");
  }
  if (options.output != nullptr) unlink(options.output);
  const Descriptor input = open_file(options.input, O_RDONLY);
  const Descriptor output = open_file(options.output ? options.output : kNull, O_WRONLY | O_CREAT);
  if (!input || !output) fail(kTrouble, kCannotOpen, "input or output", strerror(errno));

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(input.get(), STDIN_FILENO);
    dup2(output.get(), STDOUT_FILENO);
    execvp(contender.argv[0], contender.argv.data());
    _exit(kCannotStart);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      (status != 0 && WEXITSTATUS(status) != options.status)) {
    fail(kTrouble, kNamedError, contender.argv[0], "failed");
  }
  const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
  contender.milliseconds.push_back(time.count());
  contender.peak_mib = std::max(contender.peak_mib, static_cast<double>(usage.ru_maxrss) / 1024);
}

int run(Arguments arguments) {
  OptionParser parser(arguments, "n:m:i:o:p:s:");
  const Options options = parse_options(parser);
  const Arguments words = parser.operands();
  const auto divide = std::ranges::find(words, std::string_view("::"));
  if (divide - words.begin() < 3 || words.end() - divide < 2 || options.runs < 1) {
    fail(kTrouble, kIncorrectUsage);
  }
  Contender job({words.begin() + 2, divide});
  Contender floor({divide + 1, words.end()});

  for (std::int64_t round = 0; round <= options.runs; ++round) {
    for (Contender* contender : {&job, &floor}) {
      run_once(*contender, options);
      if (round == 0) contender->milliseconds.clear();
    }
  }

  const double ratio = job.median() / floor.median();
  const double target = std::strtod(words[1], nullptr);
  const bool missed = (target > 0 && ratio > target) ||
                      (options.memory_target > 0 && job.peak_mib > options.memory_target);
  Writer out = Writer::standard_output();
  out.write_line(formatted("%-52s %9.2f %6.2f %6s %7.1f %6s  %s", words[0], job.median(), ratio,
                           words[1], job.peak_mib,
                           options.memory_target > 0 ? formatted("%d", options.memory_target) : "-",
                           missed ? "MISSED" : "ok"));
  return out.finish() ? static_cast<int>(missed) : kTrouble;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  return velmora::run_command({.name = "measure"}, argc, argv, velmora::bench::run);
}
