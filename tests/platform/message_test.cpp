/*
 * Covers the way from a catalog file to a finished diagnostic: parsing, lookup by locale,
 * formatting and labelling. The catalog tests mount over the locale directory first and then write
 * their files, so the commands they run see just those texts. Where no catalog gives a usable
 * text, the built-in one appears.
 */
#include "platform/message.h"

#include "platform/catalog.h"
#include "platform/root.h"
#include "tests/support/cases.h"
#include "tests/support/locales.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

void make_catalog(const std::string& locale, const std::string& name, const std::string& texts) {
  make_file({root_path("/usr/lib/locale/") + locale + "/LC_MESSAGES/" + name, texts});
}

TEST(Format, ConvertsLikePrintf) {
  EXPECT_EQ(formatted("%5s|%-5s|%.2s|%c|%%", "ab", "cd", "efg", 'h'), "   ab|cd   |ef|h|%");
  // The conversion follows the type of the argument, so %d prints UINT64_MAX in full, not as -1.
  EXPECT_EQ(formatted("%03d|%o|%ld|%d|%.1f", 7, 8U, INT64_MIN, UINT64_MAX, 0.5),
            "007|10|-9223372036854775808|18446744073709551615|0.5");
  EXPECT_EQ(formatted("%2$s %1$d", 1, "two"), "two 1");
}

TEST(Format, RefusesWhatDoesNotFitItsArguments) {
  const std::array<FormatArgument, 2> arguments = {"text", 1};
  // These fail by wrong type, by too few arguments, by an unsupported conversion or by ending
  // after the percent sign; the output must stay as it was, even when a leading %s had already
  // fitted.
  for (const char* format : {"%d", "%s %s", "%s %d %d", "%3$s", "%s %n", "%*s", "%s %g", "%"}) {
    std::string out = "kept";
    EXPECT_FALSE(append_formatted(out, format, arguments)) << format;
    EXPECT_EQ(out, "kept");
  }
}

TEST(Message, HasLabelAndSeverity) {
  setlabel("QV:a-label-that-is-longer-than-24");
  // The label is cut to 24 characters, and the leading :1: is a message number that is not
  // printed.
  EXPECT_EQ(diagnostic(Severity::Warning, ":1:%d: x\n", 5),
            "QV:a-label-that-is-longe: WARNING: 5: x\n");
  setlabel("");
  EXPECT_EQ(diagnostic(Severity::Halt, ":1:x"), "HALT: x");
  EXPECT_EQ(message_text(":12 unclosed"), "Message not found!!\n");
}

TEST(Catalog, ReadsEscapesAndPassesOverOtherLines) {
  // An octal \101 becomes A, while an unknown \q and a backslash at the very end are kept as they
  // stand.
  const CatalogTexts expected = {{1, "a\n\t\\A\\q"}, {30, "last\\"}};
  EXPECT_EQ(parse_catalog("1\ta\\n\\t\\\\\\101\\q\n# note\n\n2x\tno\n30\tlast\\"), expected);
}

TEST(Catalog, FallsBackToTheCLocaleAndThenToTheDefault) {
  REQUIRE_SANDBOX();
  const Mount catalogs = Mount::over_root("/usr/lib/locale");
  make_catalog("C.UTF-8", "qvcore.abi", "4\t%2$s bei %1$s\\n\n341\t%s %s %s%n\\n\n");
  make_catalog("C.UTF-8", "qvlibc", "74\tFEHLER\n");
  make_catalog("C", "qvlibc", "3\t - \n74\tFAULT\n");
  make_catalog("C", "qvsyserr", "5\tGone\n");
  make_catalog("C", "qvcore.abi", "319\t%3ld \n");
  // The separator is found in C because the C.UTF-8 file lacks number 3. Text 341 asks for more
  // than its arguments and has %n, so the default is printed instead.
  expect_cases({
      {.argv = {"grep", "-n", "x"}, .env = utf8_locale(), .in = "x\n", .out = "  1 x\n"},
      {.argv = {"grep", "x", "no", "."},
       .env = utf8_locale(),
       .err = "QV:grep - FEHLER - Gone bei no\n"
              "QV:grep - FEHLER - Read error in .: Is a directory\n",
       .status = 2},
      {.argv = {"grep", "x", "no"}, .err = "QV:grep - FAULT - Cannot open no: Gone\n", .status = 2},
  });
}

TEST(Catalog, StaysInsideItsDirectory) {
  REQUIRE_SANDBOX();
  const Mount catalogs = Mount::over_root("/usr/lib/locale");
  make_catalog("C", "inside", "1\ttext\n");
  EXPECT_EQ(find_catalog_text("inside", 1), "text");
  // This name leads back to the same file, yet it must be refused because it leaves the directory
  // on the way.
  EXPECT_EQ(find_catalog_text("../LC_MESSAGES/inside", 1), std::nullopt);
}

}  // namespace
}  // namespace velmora::test
