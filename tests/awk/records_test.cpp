/*
 * Checks how awk cuts its input into records and fields, keeps $0, NF and the fields in step after
 * assignments, enforces its size limits and walks through ARGV. The helpers at the top build cases
 * for expect_cases: splits puts each field in angle brackets, so that empty ones show, and
 * dies_at_record expects a fatal error at the first record.
 */
#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

const std::string kShowFields = R"({ for (i = 1; i <= NF; i++) printf "<%s>", $i; print "" })";

Case splits(const std::string& settings, const std::string& in, const std::string& out) {
  return filters("BEGIN { " + settings + " }" + kShowFields, in, out);
}

Case dies_at_record(const std::string& program, const std::string& in, const std::string& message) {
  return {.argv = {"awk", program},
          .in = in,
          .err = error(message) + kRecordOne + kLineOne,
          .status = 2};
}

// Only the first character of RS counts, so ";b" ends a record at ';' and leaves the b to the next
// one. With RS empty, blank lines end records and a newline parts fields as well as FS does:
// "a,b\nc" has three. A record is split with the FS in force when a field is first used, and a
// later change does not split it again.
TEST(AwkRecords, Separators) {
  expect_cases({
      splits("", "\n  a \t b\r \nc", "\n<a><b\r>\n<c>\n"),
      splits(R"(FS = "|")", "a||b|\n\n", "<a><><b><>\n\n"),
      splits(R"(FS = ":+|^x")", "xa::xb:\n\n", "<><a><xb><>\n\n"),
      splits(R"(FS = ""; RS = ";b")", "a b\nc;b\n", "<a b><c>\n<b><>\n"),
      splits(R"(FS = ","; RS = "")", "\n\na,b\nc\n\n\n\nd\n", "<a><b><c>\n<d>\n"),
      splits("FS = 1", "a1b\n", "<a><b>\n"),
      filters(R"({ FS = ":"; print $1; FS = " "; print $1 })", "a:b c\n", "a\na\n"),
      filters("{ print length }", std::string("ab\0c\nd\n", 7), "2\n1\n"),
      filters(R"(BEGIN { RS = "" } length != 5 { print } END { print NR })",
              repeated("ab\ncd\n\n", 50'000), "50000\n"),
  });
}

// Setting $5 in a record of two fields creates empty $3 and $4, which show as three spaces before
// the x. Changing NF alone leaves $0 as it was; the next assignment to a field rebuilds it. With
// NF at 300, the one letter and 299 separators make a length of 300.
TEST(AwkRecords, FieldsAndRecordFollowEachOther) {
  expect_cases({
      filters(R"({ $5 = "x"; print; $(NF + 1) = 1; print NF, $9, NF })", "a b\n",
              "a b   x\n6  6\n"),
      filters("{ NF = 1; print; $1 = $1; print }", "a  b\n", "a  b\na\n"),
      prints(R"(NF = 3; OFS = ":"; print)", "::"),
      filters(R"({ $0 = "p q r"; print $2, NF; $0 = 12; print $1 + 1 })", "a\n", "q 3\n13\n"),
      filters(R"(NR == 1 { NF = 1; $2 = "x" } NR == 2 { NF = 9; $7 = "y" } NR > 2 { print $4 $7 })",
              "a b c d\ne\nf\n", "\n"),
      filters("{ NF = 300; $1 = $1; print length }", "a\n", "300\n"),
      filters(R"(END { print NR, NF, "<" $0 ">" })", "a\nb\n", "2 0 <>\n"),
      filters(R"({ $0 = "kept" } END { print })", "a\n", "kept\n"),
      prints(R"($0 = sprintf("%5000s b", "a"); print NF, $"1")", "2 a"),
  });
}

// The limits are tried from both sides: 3,071 characters and 199 fields pass, while 3,072 and 200
// fail. Setting $2 on a record of 3,070 adds a separator and a digit, which makes 3,072.
TEST(AwkRecords, Limits) {
  const std::string twenty = repeated("x", 20);
  expect_cases({
      filters("{ print length, NF }", repeated("x", 3071) + "\n" + repeated("x ", 199),
              "3071 1\n398 199\n"),
      dies_at_record("{ }", "\n" + repeated("x", 3072),
                     "Input record `" + twenty + "...' too long"),
      dies_at_record("{ print NF }", repeated("x ", 200),
                     "Record `" + repeated("x ", 10) + "...' has too many fields"),
      dies_at_record("{ $2 = 1; print }", repeated("x", 3070),
                     "Built giant record `" + twenty + "...'"),
      dies("$(-1)", "Trying to access field -1"),
      dies("$(200) = 1", "Trying to access field 200"),
      dies(R"($"abc")", "Illegal field $(abc)"),
  });
}

// An assignment among the operands takes effect when it is reached, so x is 1 for file a, 2 for
// standard input and b, and 3 only in END. If the operands hold nothing but an assignment,
// standard input is read; if ARGV[1] is emptied, nothing is.
TEST(AwkRecords, WalksTheOperands) {
  const std::string show = "{ print FILENAME, FNR, NR, x $0 }";
  expect_cases(
      {
          {.argv = {"awk", "BEGIN { print FILENAME x }" + show + "END { print x, ARGV[1] }", "x=1",
                    "a", "x=2", "-", "", "b", "x=3"},
           .in = "s\n",
           .out = "a\na 1 1 1p\na 2 2 1q\n- 1 3 2s\nb 1 4 2r\n3 x\n"},
          {.argv = {"awk", show, "x=1"}, .in = "s\n", .out = "- 1 1 1s\n"},
          {.argv = {"awk", "{ print 1, 10 + 1 }", "1=x", "b", "10=y", "b"}, .out = "1 11\n1 11\n"},
          {.argv = {"awk", R"(BEGIN { ARGV[1] = "" })" + show, "a"}, .in = "unread\n"},
          {.argv = {"awk", R"(BEGIN { split("b", ARGV) })" + show, "a"}, .out = "b 1 1 r\n"},
          {.argv = {"awk", "{ print }", "b", "none", "a"},
           .out = "r\n",
           .err = error("Cannot open none: No such file or directory") +
                  info("Input record number 1, file none") + kLineOne,
           .status = 2},
          {.argv = {"awk", "\nNR == 3 {\n 1 / 0\n}\n", "a", "b"},
           .err = error("Division by zero") + info("Input record number 1, file b") +
                  info("Source line number 3"),
           .status = 2},
          {.argv = {"awk", "{ print }", ".", "b"},
           .out = "r\n",
           .err = error("Read error in .: Is a directory"),
           .status = 2},
      },
      {{"a", "p\nq\n"}, {"b", "r\n"}});
}

}  // namespace
}  // namespace velmora::test
