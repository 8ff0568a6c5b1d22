/*
 * Checks regular expressions at two levels. expect_searches calls the matchers directly and
 * compares the marked match, for the leftmost-longest rule, classes and multibyte text;
 * ComputedPatterns runs awk programs whose patterns are made at run time. A test with generated
 * subjects compares two long-lived matchers with answers worked out from the subject alone.
 */
#include <random>

#include "awk/regex/dfa.h"
#include "tests/awk/programs.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

using awk::Anchor;
using awk::makedfa;

struct Search {
  std::string pattern;
  std::string subject;
  std::string marked;  // the subject with <> around the match; empty if there is none
};

void expect_searches(const std::vector<Search>& searches) {
  for (const auto& [pattern, subject, expected] : searches) {
    std::string marked;
    if (const auto match = makedfa(pattern, Anchor::Start)->pmatch(subject)) {
      marked = subject;
      // The '>' goes in first, since a '<' put in before it would shift the end by one.
      marked.insert(match->end(), ">").insert(match->start, "<");
    }
    EXPECT_EQ(marked, expected) << pattern.substr(0, 40);
    EXPECT_EQ(makedfa(pattern, Anchor::Anywhere)->re_match(subject), !expected.empty()) << pattern;
  }
}

// The longest alternative wins, not the first, so a|ab|abc takes abc. Braces are plain characters.
// A reversed range such as [c-a] matches its two ends but not the b between them. The last case
// nests 100,000 deep, so parsing must not exhaust the stack.
TEST(AwkRegex, FindsTheLeftmostLongest) {
  expect_searches({
      {"a|ab|abc", "xabcd", "x<abc>d"},
      {"a*", "baaa", "<>baaa"},
      {"(ab)+c?", "aababd", "a<abab>d"},
      {"(a*)*+b", "aab", "<aab>"},
      {"(a+b)?c", "ac", "a<c>"},
      {"^b", "ab", ""},
      {"x|(^a)", "aa", "<a>a"},
      {"b$", "bab", "ba<b>"},
      {"^$", "", "<>"},
      {"a$b", "ab", ""},
      {"b$$", "b", ""},  // each '$' takes the end, and each '^' the beginning, which come once
      {"^(^a|b)", "ab", ""},
      {"^*a|b", "ab", "<a>b"},
      {"a()[]b", "ab", "<ab>"},
      {"a{2}", "aa{2}", "a<a{2}>"},
      {R"(\.\t\101\/)", "x.\tA/", "x<.\tA/>"},
      {"[a-c]+", "-abcd", "-<abc>d"},
      {"[c-a]+", "bca-", "b<ca>-"},
      {"[-a][a-][^]", "b--x", "b<--x>"},
      {R"([^\]a]+)", "a]b\n", "a]<b\n>"},
      {"[ -~]+", "\ta-b", "\t<a-b>"},
      {R"([a\-c]+)", "d-b", "d<-b>"},
      {R"([\001-\011]+)", "A\t", "A<\t>"},
      {"^.a", "\200a", "<\200a>"},
      {"^a", "\200a", ""},
      {repeated("(", 100'000) + "a" + repeated(")*", 100'000), "aab", "<aa>b"},
  });
}

// A match must begin on a character boundary: the bytes a2 a4 occur in the third subject, but only
// across two characters. An incomplete sequence such as a lone c3 counts as one character, and
// gsub finds empty matches around é but none inside it.
TEST(AwkRegex, TakesMultibyteCharactersWhole) {
  {
    const LocaleScope euc(euc_locale());
    expect_searches({
        {"^.$", "\xa4\xa2", "<\xa4\xa2>"},
        {"^..$", "\x8f\xb0\xa1\x8e\xb1", "<\x8f\xb0\xa1\x8e\xb1>"},
        {"\xa2\xa4", "\xa4\xa2\xa4\xa2", ""},
        {"[\xa4\xa2-\xa4\xa6]+", "-\xa4\xa4\xa4\xa8", "-<\xa4\xa4>\xa4\xa8"},
        {"[\x8e\xb1-\xa4\xa6]", "\xa4\xa4", ""},
    });
  }
  const LocaleScope utf8(utf8_locale());
  expect_searches({{"é+", "èéé", "è<éé>"}, {"[^α-γ]", "βδ", "β<δ>"}, {"a.$", "a\xc3", "<a\xc3>"}});
  expect_cases({{.argv = {"awk", R"({ gsub(/x*/, "-"); print })"},
                 .env = utf8_locale(),
                 .in = "é\n",
                 .out = "-é-\n"}});
}

// The pattern needs a state for each of the 1,024 ways in which a subject can end.
TEST(AwkRegex, RecyclingStatesChangesNoAnswer) {
  const std::string pattern = "[ab]*a" + repeated("[ab]", 9);
  const auto anywhere = makedfa(pattern + "$", Anchor::Anywhere);
  const auto anchored = makedfa(pattern, Anchor::Start);
  // Without a seed the generator starts from a fixed default, so each run tries the same subjects.
  std::mt19937 random;
  for (int round = 0; round < 300; ++round) {
    std::string subject(60, 'a');
    for (char& c : subject) c = "ab"[random() % 2];
    // Nine letters must follow the a, so in a subject of 60 it has to stand at index 59 - 9 = 50.
    EXPECT_EQ(anywhere->re_match(subject), subject[50] == 'a') << subject;
    // The longest match starts at 0 and ends nine letters after the last a at or before index 50.
    // An a at 50 gives 50 + 10 = 60, the whole subject.
    EXPECT_EQ(anchored->pmatch(subject).value().length, subject.rfind('a', 50) + 10) << subject;
  }
}

// The constant 1.0 keeps its spelling as a pattern: it wants a 1, any character and a 0, which
// "10" is too short for.
TEST(AwkRegex, ComputedPatterns) {
  const auto refuses = [](const std::string& pattern, const std::string& message) {
    return dies("p = \"" + pattern + "\"; x ~ p", message);
  };
  expect_cases({
      prints(R"(for (i = 0; i < 100; i++) n += i % 30 ~ "^" i % 30 "$"; print n)", "100"),
      prints(R"(p = "b"; print ("ab" ~ p), match("ab", p), ("ab" !~ p), (10 ~ 1.0))", "1 2 0 0"),
      refuses("", "Empty regular expression"),
      refuses("a)b", "Syntax error in regular expression a)b at )b"),
      refuses("(a", "Syntax error in regular expression (a at "),
      refuses("*a", "Illegal primary in regular expression *a at *a"),
      refuses("(a|)", "Illegal primary in regular expression (a|) at )"),
      refuses("[a", "Nonterminated character class [a"),
      refuses("[a\\n]", "Newline in character class [a\n]..."),
      refuses("[ -~ -~ -~]", "Regular expression too big: Character class too big"),
  });
}

}  // namespace
}  // namespace velmora::test
