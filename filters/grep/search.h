// Searches one input after another and prints what the options ask for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "filters/grep/case_folder.h"
#include "platform/regex.h"
#include "platform/writer.h"

namespace velmora::grep {

struct Options {
  bool bflag = false;       // block numbers
  bool cflag = false;       // only a count
  bool iflag = false;       // ignore case
  bool lflag = false;       // only the file's name
  bool nflag = false;       // line numbers
  bool sflag = false;       // no messages about files
  bool vflag = false;       // select the lines that do not match
  bool show_names = false;  // ahead of lines and counts
};

class Search {
 public:
  Search(const Options& options, Regex regex, Writer& out);

  // False when the input could not be opened or read, which has been reported.
  bool grep_file(const char* name);
  bool grep_standard_input();

  bool selected_any() const { return selected_any_; }

 private:
  struct Input {
    std::string_view name;
    std::string prefix;            // of its lines and its count
    std::int64_t line_number = 0;  // of the last line passed; kept only under -n
    std::int64_t offset = 0;       // of the end of that line
    std::int64_t count = 0;        // of selected lines
    bool done = false;             // its name has been listed
  };

  // The name is the one that -l lists.
  bool grep_input(int fd, std::string_view name, std::string_view name_in_messages);
  void grep_lines(Input& input, std::string_view lines);
  void take_lines(Input& input, std::string_view lines, bool matched);
  void print_match(Input& input, std::string_view line);
  void print_number(std::int64_t number);

  Options options_;
  Regex regex_;
  Writer& out_;
  bool plain_numbers_;  // no catalog has another form for them
  CaseFolder folder_;
  bool selected_any_ = false;
};

}  // namespace velmora::grep
