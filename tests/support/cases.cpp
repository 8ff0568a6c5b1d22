/*
 * Runs each case in a fresh scratch directory and compares everything it leaves with what the case
 * expects. expect_cases passes the cases one by one to expect_case, which makes the shared files,
 * then the case's own, runs the program and checks output, status and files. A fatal assertion
 * ends only the helper it stands in, so later cases still run.
 */
#include "tests/support/cases.h"

#include <algorithm>
#include <filesystem>

namespace velmora::test {
namespace {

// Shows long texts only around their first difference.
void expect_text(const std::string& what, const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  constexpr std::size_t kContext = 1000;
  // If one text is a prefix of the other, this is the length of the shorter, so it is a valid
  // position in both.
  const auto same =
      static_cast<std::size_t>(std::ranges::mismatch(actual, expected).in1 - actual.begin());
  // The min keeps the unsigned subtraction from wrapping: a difference at byte 300 starts the
  // excerpt at 0, one at 2,500 at 1,500.
  const std::size_t start = same - std::min(same, kContext);
  ADD_FAILURE() << what << " differs at byte " << same
                << "\n  actual: " << testing::PrintToString(actual.substr(start, 2 * kContext))
                << "\nexpected: " << testing::PrintToString(expected.substr(start, 2 * kContext));
}

void expect_file(const File& file) {
  ASSERT_TRUE(exists(file.name)) << file.name << " is missing";
  if (file.mode) {
    EXPECT_EQ(status_of(file.name).st_mode & ALLPERMS, *file.mode) << file.name;
  }
  // A link is judged by its target, not by what it leads to; a name ending in a slash is a
  // directory and has no contents to compare.
  if (!file.link.empty()) {
    expect_text(file.name, std::filesystem::read_symlink(file.name), file.link);
  } else if (!file.name.ends_with('/')) {
    expect_text(file.name, read_file(file.name), file.contents);
  }
}

void expect_case(const Case& test, const std::vector<File>& files) {
  SCOPED_TRACE(test.name.empty() ? testing::PrintToString(test.argv) : test.name);
  const Scratch scratch(files);
  for (const File& file : test.files) make_file(file);
  // Comes after both sets of files are made, so that all of them change owner.
  if (test.user) scratch.give_to(*test.user);

  Outcome outcome;
  ASSERT_NO_THROW(outcome = run({.argv = test.argv,
                                 .env = test.env,
                                 .user = test.user,
                                 .in = test.in,
                                 .in_file = test.in_file,
                                 .out_file = test.out_file}));
  expect_text("standard output", outcome.out, test.out);
  expect_text("standard error", outcome.err, test.err);
  EXPECT_EQ(outcome.status, test.status);
  for (const File& file : test.after) expect_file(file);
  for (const std::string& name : test.absent) EXPECT_FALSE(exists(name)) << name << " exists";
}

}  // namespace

void expect_cases(const std::vector<Case>& cases, const std::vector<File>& files) {
  for (const Case& test : cases) expect_case(test, files);
}

}  // namespace velmora::test
