// Tables of cases: each runs one program in a scratch directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch.h"

namespace velmora::test {

// See Invocation for what the fields of the same name mean.
struct Case {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> env;
  std::optional<uid_t> user;  // who then owns the files too
  std::vector<File> files;    // made beforehand
  std::string in;
  std::string in_file;
  std::string out_file;

  // What is expected, exactly.
  std::string out;
  std::string err;
  int status = 0;
  std::vector<File> after;          // files that must be so afterwards; the mode, if it is given
  std::vector<std::string> absent;  // and those that must not exist
};

// `files` are made for every case, before its own.
void expect_cases(const std::vector<Case>& cases, const std::vector<File>& files = {});

}  // namespace velmora::test
