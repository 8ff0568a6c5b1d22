// Option letters. They end at the first operand (a lone "-" is one) or after "--", and the words
// are never reordered.
#pragma once

#include <string_view>

#include "platform/command.h"

namespace velmora {

class OptionParser {
 public:
  static constexpr char kEnd = '\0';
  static constexpr char kBad = '?';

  // In `letters`, a colon follows each letter that takes an argument.
  OptionParser(Arguments arguments, std::string_view letters)
      : rest_(arguments), letters_(letters) {}

  // The next letter, or kEnd. An unknown letter or a missing argument is reported and gives kBad.
  char getopt();

  // The argument of the letter just given.
  const char* optarg() const { return optarg_; }

  // The letter last examined, also when it was refused.
  char optopt() const { return optopt_; }

  // Whether any mistake was reported.
  bool failed() const { return failed_; }

  // Passes over a lone "-" that follows the options, for commands in which it marks their end.
  void skip_lone_dash();

  // The words not yet looked at: the operands, once the options have ended.
  Arguments operands() const { return rest_; }

  // From now on mistakes give kBad without a message.
  void keep_quiet() { quiet_ = true; }

  // For a scan that is spread over several parsers: the letters left in the word last taken, and
  // a start at `offset` within the first word.
  std::string_view letters_left() const { return cluster_; }
  void resume_at(std::size_t offset) { cluster_ = take_word(rest_) + offset; }

 private:
  char refuse(std::string_view reference, char letter);

  Arguments rest_;
  std::string_view letters_;
  const char* cluster_ = "";  // what is left of the option word at hand
  const char* optarg_ = nullptr;
  char optopt_ = '\0';
  bool failed_ = false;
  bool quiet_ = false;
};

}  // namespace velmora
