#include "platform/options.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/message.h"

namespace velmora::test {
namespace {

// What the parser gives for the words, such as "a c=x ?z | y z": the letters, each argument after
// '=' and each refused letter after '?', then the operands; and after a bar, what it wrote on
// standard error.
std::string parsed(std::vector<std::string> words, std::string_view letters) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const int saved = dup(STDERR_FILENO);
  const int messages = memfd_create("messages", 0);
  dup2(messages, STDERR_FILENO);
  setlabel("QV:cmd");
  OptionParser parser(Arguments(argv.data(), argv.size() - 1), letters);
  std::string result;
  while (const char letter = parser.getopt()) {
    result += letter;
    if (letters.find(std::string{letter, ':'}) != std::string_view::npos) {
      result.append("=").append(parser.optarg());
    }
    if (letter == OptionParser::kBad) result += parser.optopt();
    result += ' ';
  }
  result += '|';
  for (const char* operand : parser.operands()) result.append(" ").append(operand);
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::string written(256, '\0');
  written.resize(static_cast<std::size_t>(std::max(pread(messages, written.data(), 256, 0), 0L)));
  close(messages);
  return written.empty() ? result : result + " | " + written;
}

TEST(Options, EndAtTheFirstOperandAndSpeakTheSystemsMessages) {
  const struct {
    std::vector<std::string> words;
    std::string expected;
  } rows[] = {
      {{"-ab", "-a", "x", "-b"}, "a b a | x -b"},
      {{"-cvalue", "-c", "-a", "y"}, "c=value c=-a | y"},
      {{"-bc", "", "-a"}, "b c= a |"},
      {{"--", "-a"}, "| -a"},
      {{"-", "-a"}, "| - -a"},
      {{"-a-"}, "a ?- | | QV:cmd: ERROR: Illegal option -- -\n"},
      {{"-:", "x"}, "?: | x | QV:cmd: ERROR: Illegal option -- :\n"},
      {{"-ac"}, "a ?c | | QV:cmd: ERROR: Option requires an argument -- c\n"},
  };
  for (const auto& [words, expected] : rows) EXPECT_EQ(parsed(words, "abc:"), expected);
}

}  // namespace
}  // namespace velmora::test
