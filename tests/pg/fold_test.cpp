/*
 * Checks where pg::getline ends display lines at a given width. The helper offers it a growing
 * prefix of the text, cuts off each line it reports and starts again on the rest, so every case
 * also covers input that stops short of a line.
 */
#include "pg/fold.h"

#include <gtest/gtest.h>

#include "tests/support/locales.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

// Puts a bar behind each display line. The bytes come one by one, as from the slowest of pipes.
std::string folded(std::string_view text, int columns) {
  std::string result;
  // The count runs one past the text, which tells getline that the input has ended: a last "cd"
  // comes out only at count 3.
  for (std::size_t arrived = 1; !text.empty(); ++arrived) {
    const auto fold = pg::getline(text.substr(0, arrived), arrived > text.size(), columns);
    if (!fold) continue;
    result.append(text.substr(0, fold->length)).append("|");
    text.remove_prefix(fold->length);
    arrived = 0;
  }
  return result;
}

TEST(PgFold, EndsLinesAtTheMargin) {
  const LocaleScope locale(utf8_locale());
  // A newline right after a full row belongs to that row. However wide the margin, a row holds at
  // most 1022 bytes before its newline, so é moves on after 1021.
  const std::tuple<int, std::string, std::string> cases[] = {
      {4, "ab\n\ncd", "ab\n|\n|cd|"},
      {4, "abcd\n\nabcdefghi\n", "abcd\n|\n|abcd|efgh|i\n|"},
      {10, "a\tbcd", "a\tbc|d|"},
      {10, "\t\tb", "\t\t|b|"},
      {3, "\b_\ba_\bbcd", "\b_\ba_\bbc|d|"},
      {3, "ab\rabcd", "ab\rabc|d|"},
      {2, "\001\377a\377bc", "\001\377a\377b|c|"},
      {4, "abc語ab語", "abc|語ab|語|"},
      {1, "語語", "語|語|"},
      {4, "a\350", "a\350|"},
      {5000, repeated("x", 1022) + "\ny", repeated("x", 1022) + "\n|y|"},
      {5000, repeated("x", 1021) + "é", repeated("x", 1021) + "|é|"},
  };
  for (const auto& [columns, text, expected] : cases) EXPECT_EQ(folded(text, columns), expected);
}

}  // namespace
}  // namespace velmora::test
