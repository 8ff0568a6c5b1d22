// How entries are laid out and shown.

#include "platform/format.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>

#include "platform/calendar.h"
#include "platform/descriptor.h"
#include "tests/support/cases.h"
#include "tests/support/locales.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

// The longest name has four characters, and two blanks of space make each cell six columns wide.
// The files are empty, so their block counts are 0.
const std::vector<File> kFiles = {{"a"}, {"bb"}, {"cccc"}, {"d"}, {"e"}};

// Where layout options meet, the last does not simply win: -C after -m gives columns, but after -x
// it keeps the order across the line, and -1 undoes -x but not -m.
TEST(LsFormat, FillsLines) {
  // Eighteen columns hold three cells of six, so five names take two rows.
  const std::vector<std::string> narrow = {"COLUMNS=18"};
  const std::string down = "a     cccc  e\nbb    d\n";
  const std::string lines = "a\nbb\ncccc\nd\ne\n";
  // Also expected for a negative or overflowing COLUMNS, which must not squeeze the names into one
  // column.
  const std::string wide = "a     bb    cccc  d     e\n";
  // COLUMNS=3 is less than one cell and still gives one name a line. With -p a column is kept for
  // the mark, so "a" takes 1 + 1 + 2 = 4. With -s a cell is 5 for the count, 4 for the name and 2
  // for the gap, 11 in all, and 33 columns hold three.
  expect_cases(
      {
          {.argv = {"ls", "-1mC"}, .env = narrow, .out = down},
          {.argv = {"kc"}, .env = narrow, .out = down},
          {.argv = {"ls", "-xC"}, .env = narrow, .out = "a     bb    cccc\nd     e\n"},
          {.argv = {"ls", "-m1"}, .env = narrow, .out = "a, bb, cccc,\nd, e\n"},
          {.argv = {"ls", "-x1"}, .out = lines},
          {.argv = {"kc"}, .env = {"COLUMNS=3"}, .out = lines},
          {.argv = {"kc"}, .env = {"COLUMNS=-4"}, .out = wide},
          {.argv = {"kc"}, .env = {"COLUMNS=99999999999999999999"}, .out = wide},
          {.argv = {"kc", "-p", "a", "d"}, .out = "a   d\n"},
          {.name = "the total takes a cell",
           .argv = {"kc", "-s"},
           .env = {"COLUMNS=33"},
           .out = "total 0       0 bb       0 d\n   0 a        0 cccc     0 e\n"},
          {.argv = {"ls", "-ms"}, .out = "total 0, 0 a, 0 bb, 0 cccc, 0 d, 0 e\n"},
      },
      kFiles);
}

TEST(LsFormat, FitsColumnsToATerminal) {
  const Scratch scratch(kFiles);
  // Gives the terminal 24 rows and 18 columns. It acts on standard output, so it must run where
  // that is already the terminal.
  const auto narrow = [] {
    const winsize size = {24, 18};
    ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
  };
  // The terminal turns each newline into a carriage return and a newline. No layout option is
  // given: output to a terminal is enough to get columns.
  EXPECT_EQ(run({.argv = {"ls"}, .terminal = true, .prepare = narrow}).out,
            "a     cccc  e\r\nbb    d\r\n");
}

TEST(LsFormat, MarksAndQuotesNames) {
  // Mode 0610 lets only the group execute x, which is enough for the "*" of -F.
  const std::vector<File> kinds = {{"d/"}, {"f"}, {.name = "l", .link = "d"}, {"x", "", 0610}};
  // Makes a directory with a tab in its name and, in it, a file whose name has a blank and a lone
  // byte 0x80. The blank counts as printable and stays.
  const std::vector<File> odd = {{"a\tb/c d\x80"}};
  // The later of -q and -b decides between "?" and octal, for the headings of -R as well as for
  // names. An escaped byte takes four columns, so two of them and the gap make a cell of ten, and
  // 24 columns hold two.
  expect_cases({
      {.argv = {"ls", "-p"}, .files = kinds, .out = "d/\nf\nl\nx\n"},
      {.argv = {"ls", "-F"}, .files = kinds, .out = "d/\nf\nl@\nx*\n"},
      {.argv = {"ls", "-Rqb"}, .files = odd, .out = "a\\011b\n\n./a\\011b:\nc d\\200\n"},
      {.argv = {"ls", "-Rbq"}, .files = odd, .out = "a?b\n\n./a?b:\nc d?\n"},
      {.argv = {"ls", "-R"}, .files = odd, .out = "a\tb\n\n./a\tb:\nc d\x80\n"},
      {.name = "escapes widen the cells",
       .argv = {"kc", "-b"},
       .env = {"COLUMNS=24"},
       .files = {{"\x01\x02"}, {"b"}, {"c"}, {"d"}},
       .out = "\\001\\002  c\nb         d\n"},
  });
}

TEST(LsFormat, CountsColumnsNotBytes) {
  // Two bytes in the EUC encoding, so padding by bytes would come out one blank short.
  const std::string kana = "\x8e\xb1";  // takes one column
  const std::string accent = "\u0301";  // takes none
  // In the first case the widest name, 日本, takes four columns and the cell six, so é is followed
  // by five blanks although it is two bytes long. In the second the widest takes two, so the cell
  // is four.
  expect_cases({
      {.argv = {"kc", "-q"},
       .env = utf8_locale(),
       .files = {{"a"}, {"é"}, {"日本"}, {"本"}},
       .out = "a     é     日本  本\n"},
      {.argv = {"kc", "-b"},
       .env = euc_locale(),
       .files = {{"a"}, {kana}, {"\xc6\xfc"}},
       .out = "a   " + kana + "   \xc6\xfc\n"},
      {.argv = {"ls"}, .env = utf8_locale(), .files = {{accent}, {"日"}}, .out = accent + "\n日\n"},
  });
}

// The long format of a file that was last modified at time 0.
std::string long_line(const std::string& options, const std::string& name) {
  // Time 0 lies far enough back for the date to be shown with its year, so the line does not
  // change with the day of the test. The name must exist already.
  set_times(name, {}, {});
  return run({.argv = {"ls", options, name}}).out;
}

TEST(LsFormat, ShowsModes) {
  // A set-ID or sticky bit is shown as a small letter when the execute bit under it is set.
  // Without that bit 04000 shows S and 01000 shows T, while 02000 shows l, for locking.
  const std::pair<mode_t, std::string> cases[] = {{04755, "-rwsr-xr-x"}, {04644, "-rwSr--r--"},
                                                  {02644, "-rw-r-lr--"}, {02131, "---x-ws--x"},
                                                  {01777, "-rwxrwxrwt"}, {01776, "-rwxrwxrwT"}};
  const Scratch scratch;
  for (const auto& [mode, letters] : cases) {
    // The expected letters double as the file's name, so the files do not clash. As such a name
    // begins with "-", it is passed with "./" in front, or it would be read as options.
    make_file({letters, "abc", mode});
    EXPECT_EQ(long_line("-ogC", "./" + letters),
              letters + "   1       3 Jan  1  1970 ./" + letters + "\n");
  }
}

TEST(LsFormat, ShowsEachKindOfFile) {
  const Scratch scratch({{"x", "", 0700}, {.name = "l", .link = "x"}, {.name = "m", .link = "."}});
  must(mkfifo("p", 0600) == 0 && mknod("s", S_IFSOCK | 0600, 0) == 0, "mknod");
  // Ten digits overrun the size column, and the rest of the line must move along with nothing cut
  // off.
  must(truncate("x", 5'000'000'000) == 0, "truncate");
  // The size of a link is the length of its target's name, here 1.
  EXPECT_EQ(long_line("-og", "l"), "lrwxrwxrwx   1       1 Jan  1  1970 l -> x\n");
  // The mark after the arrow describes the target, and for a target -p marks an executable file
  // too.
  EXPECT_EQ(long_line("-ogp", "l"), "lrwxrwxrwx   1       1 Jan  1  1970 l -> x*\n");
  EXPECT_EQ(long_line("-ogF", "m"), "lrwxrwxrwx   1       1 Jan  1  1970 m -> ./\n");
  EXPECT_EQ(long_line("-og", "p"), "prw-------   1       0 Jan  1  1970 p\n");
  EXPECT_EQ(long_line("-og", "s"), "srw-------   1       0 Jan  1  1970 s\n");
  EXPECT_EQ(long_line("-ogF", "x"), "-rwx------   1 5000000000 Jan  1  1970 x*\n");
  // A device shows its two numbers in place of a size. Its time depends on the host, so only the
  // start of the line is compared.
  EXPECT_TRUE(
      run({.argv = {"ls", "-ogs", "/dev/null"}}).out.starts_with("   0 crw-rw-rw-   1   1,  3 "));
}

TEST(LsFormat, ShowsInodesAndAddsUpBlocks) {
  const Scratch scratch({{"a", repeated("x", 9000)}, {"b", "x"}});
  // How many blocks a file takes depends on the file system, so the expected counts and their sum
  // are read back, not written down.
  const struct stat a = status_of("a");
  const struct stat b = status_of("b");
  EXPECT_EQ(run({.argv = {"ls", "-is"}}).out,
            formatted("total %d\n%6d %4d a\n%6d %4d b\n", a.st_blocks + b.st_blocks, a.st_ino,
                      a.st_blocks, b.st_ino, b.st_blocks));
}

TEST(LsFormat, GivesEveryCellRoomForTheWidestCount) {
  const Scratch scratch({{"a-file"}, {"b-file"}});
  const Descriptor big = open_file("big", O_WRONLY | O_CREAT, 0644);
  // Reserves real blocks, where truncate would leave a hole that counts for none. Six mebibytes
  // are 12288 blocks of 512 bytes, a count of five digits.
  must(posix_fallocate(big.get(), 0, 6 << 20) == 0, "posix_fallocate");
  const blkcnt_t blocks = status_of("big").st_blocks;
  must(blocks >= 10'000 && blocks < 100'000, "a block count of five digits");
  const blkcnt_t total = blocks + status_of("a-file").st_blocks + status_of("b-file").st_blocks;
  // A cell is 5 + 1 + 6 + 2 = 14 columns, so 30 columns hold two. The total fills the first cell
  // and pushes b-file to the top of the second column.
  EXPECT_EQ(
      run({.argv = {"kc", "-s"}, .env = {"COLUMNS=30"}}).out,
      formatted("%-14s%5d b-file\n%5d a-file  %5d big\n", formatted("total %d", total).c_str(),
                status_of("b-file").st_blocks, status_of("a-file").st_blocks, blocks));
}

TEST(LsFormat, GivesTheTotalACellOfItsOwn) {
  const std::string text = repeated("x", 5000);
  const Scratch scratch({{"a", text}, {"b", text}, {"c", text}});
  const blkcnt_t a = status_of("a").st_blocks;
  const blkcnt_t b = status_of("b").st_blocks;
  const blkcnt_t c = status_of("c").st_blocks;
  // A total of two digits makes "total 48" eight characters, as wide as a whole cell of 4 + 1 + 1
  // + 2. With one digit it would fit with room to spare and the case would not arise.
  must(a + b + c >= 10, "a total wider than the cells of the names");
  const std::string total = formatted("total %d", a + b + c);
  // The first column grows to the length of the total plus one blank. If that is 8 + 1 = 9, the
  // six characters of "  16 a" need 8 - 5 = 3 blanks after them.
  EXPECT_EQ(run({.argv = {"kc", "-s"}, .env = {"COLUMNS=30"}}).out,
            total + formatted(" %4d b\n%4d a", b, a) + std::string(total.size() - 5, ' ') +
                formatted("%4d c\n", c));
}

TEST(LsFormat, ShowsTheTimeOfDayOnlyOfRecentFiles) {
  constexpr std::time_t kHour = 3600;
  constexpr const char* kRecent = " %b %e %H:%M ";
  constexpr const char* kDistant = " %b %e  %Y ";
  // The limit is 180 days back. An hour on either side keeps the result steady while the test
  // runs. A time 50 seconds ahead still counts as recent, but one an hour ahead does not.
  const std::pair<std::time_t, const char*> cases[] = {{-180 * 24 * kHour - kHour, kDistant},
                                                       {-180 * 24 * kHour + kHour, kRecent},
                                                       {50, kRecent},
                                                       {kHour, kDistant}};
  const Scratch scratch;
  std::string expected = "total 0\n";
  // The name lives on through the loop and grows to f, ff, fff and ffff, so the listing's order is
  // that of the table.
  for (std::string name; const auto& [offset, format] : cases) {
    const std::time_t time = std::time(nullptr) + offset;
    make_file({name += 'f', "", 0600});
    set_times(name, {}, {time, 0});
    // TZ=EET-2 means two hours ahead of universal time, so adding two hours gives the clock that
    // ls shows.
    expected += "-rw-------   1       0" + ascftime(format, universal_time(time + 2 * kHour));
    expected += name + "\n";
  }
  EXPECT_EQ(run({.argv = {"ls", "-og"}, .env = {"TZ=EET-2"}}).out, expected);
}

TEST(LsFormat, ShowsOwnersAndGroups) {
  REQUIRE_ROOT();
  REQUIRE_SANDBOX();
  const Scratch scratch({{"passwd", "a-name-of-more-than-sixteen-bytes:x:71:72::/:\n"},
                         {"group", "日本語のなまえ:x:72:\n"},
                         {"f", "", 0600}});
  const Mount users = Mount::bind("passwd", "/etc/passwd");
  const Mount groups = Mount::bind("group", "/etc/group");
  // Cuts out what stands between the link count and the size. It relies on the file being empty
  // and having one link.
  const auto owners = [](const std::string& options) {
    const std::string line = run({.argv = {"ls", options, "f"}, .env = utf8_locale()}).out;
    const std::size_t start = std::string_view("-rw-------   1 ").size();
    return line.substr(start, line.find("      0 ") - start);
  };
  must(chown("f", 71, 72) == 0, "chown");
  // Names are cut to eight columns, not bytes: four Japanese characters of two columns each fill
  // the space.
  EXPECT_EQ(owners("-l"), "a-name-o 日本語の ");
  EXPECT_EQ(owners("-lo"), "a-name-o ");
  EXPECT_EQ(owners("-g"), "日本語の ");
  EXPECT_EQ(owners("-n"), "71       72       ");
  // Neither number has a name in the two small files, so -l falls back to digits. The column is
  // nine wide, and ten digits overrun it uncut, so no blank follows them.
  must(chown("f", 73, 4'000'000'000) == 0, "chown");
  EXPECT_EQ(owners("-l"), "73       4000000000");
}

}  // namespace
}  // namespace velmora::test
