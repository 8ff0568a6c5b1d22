/*
 * Runs tables of pattern, text and expected answer through gmatch, at first without choosing a
 * locale and then in a UTF-8 one.
 */
#include "platform/gmatch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/locales.h"

namespace velmora {
namespace {

struct Row {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

void expect_rows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    EXPECT_EQ(gmatch(row.text, row.pattern), row.matches) << row.pattern << " on " << row.text;
  }
}

TEST(Gmatch, MatchesTheWholeText) {
  expect_rows({
      {"", "", true},
      {"", "a", false},
      {"a", "ab", false},
      {"**", "", true},
      {"?", "", false},
      {"*.c", "a.c.c", true},
      {"*.c", "a.ch", false},
      {"a*b?c", "abbbc", true},
      {"*a*b", "ba", false},
      {"*", ".a/b", true},
      {"\\*", "*", true},
      {"\\*", "a", false},
      {"a\\", "a\\", true},
  });
}

TEST(Gmatch, Brackets) {
  // Only ! negates, so [^a] is the set of ^ and a. A backslash makes the next character ordinary,
  // a reversed range matches nothing, and a bracket left open doesn't match even its own text.
  expect_rows({
      {"[a-cx]", "b", true},
      {"[a-cx]", "d", false},
      {"[!a-c]", "d", true},
      {"[!a-c]", "c", false},
      {"[^a]", "b", false},
      {"[]a]", "]", true},
      {"[!]]", "a", true},
      {"[a-]", "-", true},
      {"[-a]", "-", true},
      {"[a\\-c]", "b", false},
      {"[a\\]]", "]", true},
      {"[\\!a]", "!", true},
      {"[c-a]", "b", false},
      {"[a", "a", false},
      {"[", "[", false},
      {"[!a", "b", false},
      {"*[", "a[", false},
  });
}

TEST(Gmatch, CountsCharactersNotBytes) {
  // Before the UTF-8 locale is set, the two bytes of é count as two characters.
  expect_rows({{"??", "é", true}});
  const test::LocaleScope locale(test::utf8_locale());
  // A stray byte counts as one character, yet a pattern can't match the second byte of é alone.
  expect_rows({
      {"?", "é", true},
      {"*??", "€", false},
      {"[à-ü]", "é", true},
      {"[!é]", "è", true},
      {"x?y", "x\xe9y", true},
      {"é", "\xe9", false},
      {"*\xa9", "é", false},
  });
}

TEST(Gmatch, ManyStarsAnswerAtOnce) {
  // The text has no b, so trying every place for each of the nine stars would not finish in useful
  // time.
  EXPECT_FALSE(gmatch(std::string(100'000, 'a'), "*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
}  // namespace velmora
