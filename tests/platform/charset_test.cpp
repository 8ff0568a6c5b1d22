/*
 * Checks the decoding, encoding and column width of single characters in a UTF-8 and an EUC
 * locale. expect_character needs a character of at least two bytes: it adds an x to show that
 * decoding stops in time, and drops the last byte to get a truncated one.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include "tests/support/locales.h"

namespace velmora::test {
namespace {

void expect_character(std::string_view bytes, int columns) {
  const Character character = decode(std::string(bytes) + "x");
  EXPECT_EQ(character.length, bytes.size());
  EXPECT_EQ(scrwidth(character), columns);
  EXPECT_EQ(encode(character.code), bytes);
  EXPECT_TRUE(decode(bytes.substr(0, bytes.size() - 1)).truncated);
}

TEST(Charset, MeasuresUtf8) {
  const LocaleScope locale(utf8_locale());
  expect_character("é", 1);
  expect_character("語", 2);
  expect_character("😀", 2);
  // A stray byte, overlong forms, a surrogate and a wrong second byte must not pass as truncated,
  // since no further byte could complete them.
  for (const char* bad : {"\x80", "\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xc3x"}) {
    EXPECT_FALSE(decode(bad).valid || decode(bad).truncated);
  }
  EXPECT_FALSE(getwidth().multibyte);
}

TEST(Charset, MeasuresEuc) {
  const LocaleScope locale(euc_locale());
  expect_character("\xa4\xa2", 2);
  expect_character("\x8e\xb1", 1);
  expect_character("\x8f\xb0\xa1", 2);
  EXPECT_FALSE(decode("\xa4x").valid);
  EXPECT_TRUE(getwidth().multibyte);
}

}  // namespace
}  // namespace velmora::test
