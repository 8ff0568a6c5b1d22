/*
 * Checks the commands that change or show the pattern space: s, y and l. Each row pairs a script
 * with its exact output, and rows that depend on multibyte characters are wrapped in a locale.
 */
#include "tests/sed/sed_cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

TEST(SedRewrite, Substitutes) {
  // A number after g wins, so g3 changes the third match alone. In the EUC row the bytes b1 b0
  // also occur across two characters, where they must not match.
  expect_cases({
      edits("s/a/b/", "aaa\n", "baa\n"),
      edits("s/a/b/2", "aaa\n", "aba\n"),
      edits("s/a/b/g3", "aaaa\n", "aaba\n"),
      edits("s/a/aa/g", "aba\n", "aabaa\n"),
      edits("s/^a/b/g", "aaa\n", "baa\n"),
      edits("s/x*/-/g", "abc\n\naxb\n", "-a-b-c-\n-\n-a-b-\n"),
      edits("s/\\(\\)/-/g;s/$/./g", "ab\n", "-a-b-.\n"),
      edits(R"(s/\(a\)\(b\)/\2\1[&]\&\n\0\//)", "ab\n", "ba[ab]&n0/\n"),
      edits("s|/|\\\n|p", "a/b\n", "a\nb\n"),
      prints("s/a/b/p", "a\nc\n", "b\n"),
      prints("N;s/a/b/P", "a\nc\n", "b\n"),
      in_locale(utf8_locale(), edits("s€x*€-€g", "é\xff\n", "-é-\xff-\n")),
      in_locale(euc_locale(),
                edits("s/\xb1\xb0/x/", "\xb0\xb1\xb0\xb1\xb1\xb0\n", "\xb0\xb1\xb0\xb1x\n")),
  });
}

TEST(SedRewrite, Transliterates) {
  expect_cases({
      edits("y/ab/ba/", "abc\n", "bac\n"),
      edits("y/a\\/b/x\\ny/", "a/b\n", "x\ny\n"),
      edits("y/\xe9/e/", "\xe9\n", "e\n"),
      in_locale(utf8_locale(), edits("y/aéü/äeö/", "aéü€\xe9z\n", "äeö€\xe9z\n")),
      in_locale(euc_locale(), edits("y/\xb1\xb0/x/", "\xb0\xb1\xb1\xb0\n", "\xb0\xb1x\n")),
  });
}

TEST(SedRewrite, Lists) {
  const auto xs = [](std::size_t count) { return repeated("x", count); };
  // Lines fold after 71 columns, even inside an escape such as \200. An embedded newline counts as
  // a column without resetting the count: 60 + 1 + 10 is 71.
  expect_cases({
      prints("l", "\1\b\t\37\\\177\200\n", "\\01-\b<-\b>\\37\\\\177\\200\n"),
      prints("l", xs(100) + "\n", xs(71) + "\\\n" + xs(29) + "\n"),
      prints("l", xs(69) + "\200\n", xs(69) + "\\2\\\n00\n"),
      prints("N;l", xs(60) + "\n" + xs(11) + "\n", xs(60) + "\n" + xs(10) + "\\\nx\n"),
      in_locale(utf8_locale(), prints("l", xs(70) + "日é\xff\n", xs(70) + "\\\n日é\\377\n")),
      // A character that a fold has put on the next line is not counted there.
      in_locale(utf8_locale(),
                prints("l", xs(70) + "日" + xs(72) + "\n", xs(70) + "\\\n日" + xs(71) + "\\\nx\n")),
  });
}

}  // namespace
}  // namespace velmora::test
