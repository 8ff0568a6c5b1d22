// A target that is a symbolic link stands for what it leads to, for all three names: it is the
// source itself, another file, a directory, or, leading nowhere, only the link.

#include "tests/support/cases.h"

namespace velmora::test {
namespace {

const std::vector<File> kFiles = {{"x", "A"}, {"b", "B"}, {"d/"}};

// The source is x in all commands that use this; the target is the name as mv, ln or cp reports
// it, such as d/x when only d was given.
std::string identical(const std::string& name, const std::string& target) {
  return "QV:" + name + ": ERROR: x and " + target + " are identical\n";
}

File linked(const std::string& name, const std::string& text) {
  return {.name = name, .link = text};
}

// All three commands refuse, and neither -f nor -n changes that. Each case also compares the files
// afterwards, as an error alone would not show that x and the link were left as they were.
TEST(LinkTargets, AreTheSourceItself) {
  const std::vector<File> unchanged = {{"x", "A"}, linked("y", "x")};
  const std::vector<std::vector<std::string>> commands = {
      {"cp", "x", "y"},       {"ln", "x", "y"}, {"ln", "-n", "x", "y"},
      {"ln", "-f", "x", "y"}, {"mv", "x", "y"}, {"mv", "-f", "x", "y"}};
  std::vector<Case> cases;
  for (const std::vector<std::string>& argv : commands) {
    cases.push_back({.argv = argv,
                     .files = {linked("y", "x")},
                     .err = identical(argv.front(), "y"),
                     .status = 2,
                     .after = unchanged});
  }
  // In the chain, y names only z, so the link has to be followed to its end to find x. In the
  // directory case the operand is d, but the file at stake is d/x, which leads back to x, and the
  // message must name that one.
  for (const std::string name : {"ln", "mv"}) {
    cases.push_back({.name = name + " through a chain of links",
                     .argv = {name, "x", "y"},
                     .files = {linked("y", "z"), linked("z", "./x")},
                     .err = identical(name, "y"),
                     .status = 2,
                     .after = {{"x", "A"}, linked("y", "z"), linked("z", "./x")}});
    cases.push_back({.name = name + " into a directory",
                     .argv = {name, "x", "d"},
                     .files = {linked("d/x", "../x")},
                     .err = identical(name, "d/x"),
                     .status = 2,
                     .after = {{"x", "A"}, linked("d/x", "../x")}});
  }
  expect_cases(cases, kFiles);
}

// cp writes through the link: b receives the text, or new comes into being, and y stays a link. ln
// and mv put the file in the place of the link itself, so b keeps "B" and new is not made. A link
// to nothing has no file to compare, yet mv y y is still refused because both operands are the
// same name.
TEST(LinkTargets, AreReplacedOrWrittenThrough) {
  expect_cases(
      {
          {.name = "cp to a link to another file",
           .argv = {"cp", "x", "y"},
           .files = {linked("y", "b")},
           .after = {{"x", "A"}, {"b", "A"}, linked("y", "b")}},
          {.name = "ln to a link to another file",
           .argv = {"ln", "x", "y"},
           .files = {linked("y", "b")},
           .after = {{"x", "A"}, {"b", "B"}, {"y", "A"}}},
          {.name = "mv to a link to another file",
           .argv = {"mv", "x", "y"},
           .files = {linked("y", "b")},
           .after = {{"b", "B"}, {"y", "A"}},
           .absent = {"x"}},
          {.name = "cp to a link to nothing",
           .argv = {"cp", "x", "y"},
           .files = {linked("y", "new")},
           .after = {{"x", "A"}, {"new", "A"}, linked("y", "new")}},
          {.name = "ln to a link to nothing",
           .argv = {"ln", "x", "y"},
           .files = {linked("y", "new")},
           .after = {{"x", "A"}, {"y", "A"}},
           .absent = {"new"}},
          {.name = "mv to a link to nothing",
           .argv = {"mv", "x", "y"},
           .files = {linked("y", "new")},
           .after = {{"y", "A"}},
           .absent = {"x", "new"}},
          {.name = "mv of a link to nothing onto itself",
           .argv = {"mv", "y", "y"},
           .files = {linked("y", "new")},
           .err = "QV:mv: ERROR: y and y are identical\n",
           .status = 2,
           .after = {linked("y", "new")}},
      },
      kFiles);
}

// The file arrives as d/x while y remains a link; were the link itself replaced, d would stay
// empty.
TEST(LinkTargets, ToADirectoryAreThatDirectory) {
  std::vector<Case> cases;
  for (const std::string name : {"cp", "ln", "mv"}) {
    Case test = {.argv = {name, "x", "y"},
                 .files = {linked("y", "d")},
                 .after = {{"d/x", "A"}, linked("y", "d")}};
    // mv takes x away, while after cp and ln it must still be there with its text.
    if (name == "mv") {
      test.absent = {"x"};
    } else {
      test.after.push_back({"x", "A"});
    }
    cases.push_back(test);
  }
  expect_cases(cases, kFiles);
}

// On a terminal, ln and mv ask before a write-protected file goes, and a link to one is no
// exception; a link to a file that may be written, or to nothing, goes without a question.
TEST(LinkTargets, ToAWriteProtectedFileAreAskedAbout) {
  // The name is that of the link, but the mode is that of the file it leads to, here b with 0444.
  const std::string question = "Existing y: 444 mode. Remove (y/n)? ";
  // Only b is write-protected. c may be written and nowhere does not exist, so ln and mv must
  // finish for these without any input.
  const struct {
    std::string leads_to;
    std::string answer;  // no question if empty
    bool replaced;
  } cases[] = {{"b", "n\n", false}, {"b", "y\n", true}, {"c", "", true}, {"nowhere", "", true}};
  for (const std::string name : {"ln", "mv"}) {
    for (const auto& [leads_to, answer, replaced] : cases) {
      SCOPED_TRACE(name + " to a link to " + leads_to + " " + answer);
      const Scratch scratch({{"x", "A"}, {"b", "B", 0444}, {"c", "C"}, linked("y", leads_to)});
      // The user has to own the files: root may write to b whatever its mode, and the directory
      // must let the user replace y.
      scratch.give_to(ordinary_user());
      Process process({.argv = {name, "x", "y"}, .user = ordinary_user(), .terminal = true});
      if (!answer.empty()) {
        process.expect(name + ": " + question);
        process.send(answer);
      }
      // A declined question counts as a failure, with status 2.
      EXPECT_EQ(process.wait().status, replaced ? 0 : 2);
      // status_of looks at the link itself, so y is still a link exactly when the answer was no.
      EXPECT_EQ(S_ISLNK(status_of("y").st_mode), !replaced);
      // Even after a yes only the link goes; the protected file it led to keeps its text.
      EXPECT_EQ(read_file("b") + read_file("c"), "BC");
      // After a no, y still leads to b and would read as "B".
      if (replaced) {
        EXPECT_EQ(read_file("y"), "A");
      }
    }
  }
}

}  // namespace
}  // namespace velmora::test
