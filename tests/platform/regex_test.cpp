/*
 * Pins down the expression syntax, the error codes, the reuse of an old expression and the running
 * time. The syntax rows go through marked, which steps from match to match and renders the subject
 * with its matches visible. A fresh Regex is compiled for each pattern, except where keeping the
 * old one is the point.
 */
#include "platform/regex.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/locales.h"

namespace velmora {
namespace {

using namespace std::string_view_literals;

Regex compiled(std::string_view pattern) {
  Regex regex;
  EXPECT_EQ(regex.compile(pattern), RegexError::None) << pattern;
  return regex;
}

// The subject with every match in angle brackets, and each group after a bar.
std::string marked(std::string_view pattern, std::string_view subject) {
  Regex regex = compiled(pattern);
  std::string result;
  std::size_t copied = 0;
  Match match;
  // The first call starts at the beginning; later ones get the end of the last match and do not
  // report an empty match there. So b* on abc gives an empty match, then b, then nothing at c,
  // then an empty match at the end.
  for (bool found = regex.step(subject, match); found; found = regex.step(subject, copied, match)) {
    // Copies the stretch between the last match and this one, so the subject stays complete around
    // the brackets.
    result.append(subject, copied, match.loc1 - copied).append("<");
    result.append(subject, match.loc1, match.loc2 - match.loc1);
    for (std::size_t i = 0; i < regex.nbra(); ++i) result.append("|").append(match.groups[i]);
    result += '>';
    copied = match.loc2;
  }
  return result.append(subject, copied);
}

TEST(Regex, Syntax) {
  // A caret is special only at the start and a dollar only at the end. A star is ordinary at the
  // start or after a group, and a second star adds nothing. The signs + ? | ( ) are ordinary.
  // Groups take as much as they can from the left, so the second .* in the row with two groups is
  // left empty.
  const struct {
    std::string_view pattern, subject, expected;
  } rows[] = {
      {"x*", "abc", "<>a<>b<>c<>"},
      {"b*", "abc", "<>a<b>c<>"},
      {"^a", "aaa", "<a>aa"},
      {"a$", "aaa", "aa<a>"},
      {"^$", "", "<>"},
      {"a^$b", "a^$b", "<a^$b>"},
      {"\\(^a$\\)", "a^a$", "a<^a$|^a$>"},
      {"*a", "a*a", "a<*a>"},
      {"^*", "**", "<*>*"},
      {"a**", "aa*a", "<aa*>a"},
      {"\\(a\\)*", "aa*", "a<a*|a>"},
      {"\\{1\\}", "{1}", "<{1}>"},
      {"a+?|(b)", "a+?|(b)", "<a+?|(b)>"},
      {R"(\.\*\[\0\)", "a.*[0\\", "a<.*[0\\>"},
      {"a\\n.", "a\n\n", "<a\n\n>"},
      {"a.b", "a\0b"sv, "<a\0b>"sv},
      {"[]a-c-]", "]b-d", "<]><b><->d"},
      {"[^]a]", "]ab", "]a<b>"},
      {"[\\n]", "\\n\n", "<\\><n>\n"},
      {"a\\{2\\}", "aaaaa", "<aa><aa>a"},
      {"a\\{2,\\}", "abaaa", "ab<aaa>"},
      {"ab\\{0,2\\}", "aabbb", "<a><abb>b"},
      {R"(\(.*\)\(.*\)b)", "abab", "<abab|aba|>"},
      {R"(\(a\(b*\)\)\2\1)", "abbbbabb", "<abbbbabb|abb|bb>"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(marked(row.pattern, row.subject), row.expected) << row.pattern;
  }
}

TEST(Regex, Errors) {
  // The long number must be refused as too big, not wrap round to a small one. Equal codes share a
  // row in the description.
  const struct {
    std::string_view pattern;
    int code, row;
  } rows[] = {
      {"a\\{256\\}", 11, 0},
      {"a\\{1,99999999999999999999\\}", 11, 0},
      {"[z-a]", 11, 0},
      {"a\\{,1\\}", 16, 1},
      {"a\\{x\\}", 16, 1},
      {R"(\(a\)\2)", 25, 2},
      {R"(\(a\1\))", 25, 2},
      {"", 41, 3},
      {"\\(a", 42, 4},
      {"a\\)", 42, 4},
      {R"(\(\(\(\(\(\(\(\(\(\()", 43, 5},
      {"a\\{1,2,3\\}", 44, 6},
      {"a\\{1,,\\}", 44, 6},
      {"a\\{1}", 45, 7},
      {"a\\{1x\\}", 45, 7},
      {"a\\{1,2x\\}", 45, 7},
      {"a\\{2,1\\}", 46, 8},
      {"[]", 49, 9},
      {"[a-", 49, 9},
      {"[a][b][c][d]", 50, 10},
  };
  for (const auto& row : rows) {
    // The limit of 128 is there for the last pattern, whose four brackets do not fit; the others
    // fail for reasons of their own.
    const RegexError error = Regex().compile(row.pattern, 128);
    EXPECT_EQ(static_cast<int>(error), row.code) << row.pattern;
    EXPECT_EQ(describe(error).row, row.row) << row.pattern;
  }
  EXPECT_EQ(describe(RegexError::BracketImbalance).text, "'[ ]' imbalance");

  const test::LocaleScope locale(test::utf8_locale());
  // The last byte starts a character that never ends, which is an error only where the locale is
  // multibyte.
  EXPECT_EQ(Regex().compile("a\xc3"), RegexError::IllegalSequence);
}

TEST(Regex, KeepsTheOldExpression) {
  Regex regex = compiled("old");
  // The compilation fails midway, and the expression compiled before must survive it.
  EXPECT_EQ(regex.compile("new["), RegexError::BracketImbalance);
  // An empty pattern means the expression already held; without one it is an error, as the table
  // above shows.
  EXPECT_EQ(regex.compile(""), RegexError::None);
  EXPECT_TRUE(regex.matches("bold"));
  EXPECT_FALSE(regex.matches("new"));
}

// Anything worse than linear would not end within the time limit of a test.
TEST(Regex, LongSubjectsTakeLinearTime) {
  const std::string run(500'000, 'a');
  for (const auto& settings : {test::utf8_locale(), {"LC_ALL=C"}}) {
    const test::LocaleScope locale(settings);
    // The subject has no b or c, so none of these can match, and a plain backtracker would try a
    // huge number of divisions of the run before giving up.
    for (const char* pattern :
         {"a*a*a*a*a*a*a*a*[bc]", R"(^\(.*\)a.*a.*[bc])", R"(a.*a\{2,9\}[bc])",
          R"(\([^b]\{0,3\}\(.\{2,\}\)\)a\{0,3\}[bc]$)", R"(a\(a*\)\1[bc])"}) {
      Match match;
      EXPECT_FALSE(compiled(pattern).matches(run)) << pattern;
      EXPECT_FALSE(compiled(pattern).step(run, match)) << pattern;
    }
    // Each match takes two letters and adds two brackets, so 500,000 bytes become 1,000,000. Here
    // the cost of 250,000 matches in a row counts.
    EXPECT_EQ(marked("a[^b]\\{0,1\\}b*", run).size(), 2 * run.size());
    // After the match the rest has no b, so the second search must fail in linear time as well.
    EXPECT_EQ(marked("a*[bc]*b", run + "b" + run), "<" + run + "b>" + run);
  }
}

}  // namespace
}  // namespace velmora
