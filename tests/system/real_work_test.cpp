// Work that was not written for Velmora, done with its commands first on PATH.

#include <sys/utsname.h>

#include "platform/root.h"
#include "tests/support/cases.h"
#include "tests/support/paths.h"

namespace velmora::test {
namespace {

// Gives the installed commands work from outside: the config scripts, a small project built by
// make, an archive passed through cpio, and the host's man looking up their pages. Where this PATH
// is passed, the commands under test are found first and the host's fill the gaps, such as cc. The
// results are judged by output, exit status and the files left behind.
const std::vector<std::string> kOursFirst = {"PATH=" + root_path("/usr/bin") + ":/usr/bin:/bin"};
const std::string kConfigGuess = "/usr/share/misc/config.guess";
const std::string kConfigSub = "/usr/share/misc/config.sub";

TEST(RealWork, ConfigGuessNamesThisMachine) {
  const Scratch scratch;
  utsname machine{};
  ASSERT_EQ(uname(&machine), 0);
  const Outcome outcome = run({.argv = {"sh", kConfigGuess}, .env = kOursFirst});
  EXPECT_TRUE(outcome.out.starts_with(machine.machine)) << outcome.out;
  EXPECT_NE(outcome.out.find("-linux-gnu"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST(RealWork, ConfigSubCompletesNames) {
  expect_cases({
      {.argv = {"sh", kConfigSub, "amd64-linux"}, .out = "x86_64-pc-linux-gnu\n"},
      {.argv = {"sh", kConfigSub, "arm-linux-gnueabihf"}, .out = "arm-unknown-linux-gnueabihf\n"},
      {.argv = {"sh", kConfigSub, "riscv64-elf"}, .out = "riscv64-unknown-elf\n"},
  });
  EXPECT_EQ(run({.argv = {"sh", kConfigSub, "no-such-kind-of-machine"}}).status, 1);
}

TEST(RealWork, MakeBuildsInstallsAndCleansAProject) {
  // The recipe for config.h turns "greeting hello" into "hello GREETING", then into #define
  // GREETING "hello", to which sed adds ", world". The line "unused 1" is dropped by grep at the
  // start.
  const Scratch scratch({
      {"main.c", "#include <stdio.h>\n#include \"config.h\"\nint main(void) { puts(GREETING); }\n"},
      {"config.in", "greeting hello\nunused 1\n"},
      {"Makefile", R"(
install: hello
	test -d out/bin || mkdir -p out/bin
	for file in $^; do cp $$file out/bin && chmod 711 out/bin/$$file || exit 1; done
hello: main.c config.h
	cc -o $@ main.c 2>&1 | tee cc.log
config.h: config.in
	grep -v '^unused' $< | while read name value; do \
	  echo "$$value `echo $$name | tr '[a-z]' '[A-Z]'`"; \
	done | awk '{ printf "#define %s \"%s\"\n", $$2, $$1 }' | sed 's/hello/&, world/' >$@.new
	cmp -s $@.new $@ || mv $@.new $@
clean:
	find . \( -name '*.h' -o -name '*.log' \) -exec rm {} \; ; rm -r hello out
)"},
  });
  const auto make = [](const std::string& target) {
    // SHELL is given as an argument because make does not take it from the environment; without it
    // the recipes would run in the host's sh.
    const Outcome outcome =
        run({.argv = {host_program("make"), "SHELL=" + program("sh"), target}, .env = kOursFirst});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  };
  make("install");
  EXPECT_EQ(run({.argv = {"out/bin/hello"}}).out, "hello, world\n");
  make("clean");
  // Only the sources may remain, so clean must have removed config.h and cc.log through find, and
  // hello and out through rm.
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"Makefile", "config.in", "main.c"}));
}

TEST(RealWork, ATreeGoesThroughCpioAndBack) {
  // The tree has a name with a space, an empty directory, a file of 500,000 bytes and a symbolic
  // link.
  const Scratch scratch({{"tree/a b/text", "text\n", 0600},
                         {"tree/empty/", "", 0700},
                         {"tree/large", repeated("0123456789", 50'000)},
                         {.name = "tree/link", .link = "a b/text"},
                         {"copy/"}});
  // With -depth a directory comes after its contents in the archive. The steps are joined by &&,
  // so status 0 means that each one worked and diff found no difference.
  const std::string script =
      "find tree -depth -cpio archive && cd copy && cpio -id <../archive && " +
      host_program("diff") + " -r --no-dereference tree ../tree";
  const Outcome outcome = run({.argv = {"sh", "-c", script}, .env = kOursFirst});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  // diff does not compare permissions, so the mode is checked here.
  EXPECT_EQ(status_of("copy/tree/a b/text").st_mode, S_IFREG | 0600U);
}

TEST(Manual, HasAPageForEveryInstalledName) {
  const Scratch scratch;
  const std::string manual = root_path("/usr/share/man");
  for (const std::string& name : names_in(root_path("/usr/bin"))) {
    const Outcome found = run({.argv = {host_program("man"), "-w", name},
                               .env = {"MANPATH=" + manual + ":", kOursFirst.front()}});
    // The colon at the end of MANPATH adds the system's own manuals, where a host page of the same
    // name could be found, so the path must begin with this manual's directory.
    EXPECT_TRUE(found.out.starts_with(manual)) << name << ": " << found.out << found.err;
  }
}

}  // namespace
}  // namespace velmora::test
