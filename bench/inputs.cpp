// Makes the benchmark's inputs in the current directory, the same every time: `log` and `tree`.

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/temporary.h"
#include "platform/writer.h"

namespace velmora::bench {
namespace {

constexpr int kLogLines = 1'000'000;
constexpr int kVocabulary = 5000;
constexpr int kRareWordEvery = 100'000;  // lines
constexpr int kTopDirectories = 40;
constexpr int kSubdirectories = 24;  // in each of those, which makes 1,000 in all
// 1,000 directories of 50 files make 50,000 files.
constexpr int kFilesPerDirectory = 50;

// The generator has its default seed, so the same calls in the same order give the same words.
// Each draw moves it on: one more or one fewer changes all that is drawn later.
class Words {
 public:
  Words() {
    // Letters about as frequent as in English.
    constexpr std::string_view kLetters =
        "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhhrrrrrrddddllllcccuuummwwffgg"
        "yyppbvkjxqz";
    while (words_.size() < kVocabulary) {
      // Lengths run from 3 to 11 letters.
      std::string& word = words_.emplace_back(3 + below(9), ' ');
      for (char& letter : word) letter = kLetters[below(kLetters.size())];
    }
  }

  // The standard fixes what `mt19937` yields but leaves the distributions to the library, so a
  // plain remainder gives the same numbers everywhere. `limit` must not be 0.
  std::size_t below(std::size_t limit) { return random_() % limit; }
  std::string_view any() {
    // One word in twenty is "the". The others are views into `words_`, which must not grow after
    // the constructor.
    return below(20) == 0 ? std::string_view("the") : words_[below(kVocabulary)];
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> words_;
};

Writer create(const std::string& path) {
  Descriptor file = create_exclusively(path.c_str(), 0644);
  if (!file) fail(2, kCannotCreate, path, strerror(errno));
  return Writer(std::move(file));
}

bool make_log(Words& words) {
  Writer log = create("log");
  for (int line = 1; line <= kLogLines; ++line) {
    // Ten lines of the million begin with the rare word, and those draw nothing for it.
    log.write(line % kRareWordEvery == 0 ? "overheated" : words.any());
    log.write(formatted(" %d", words.below(100'000)));
    log.write(formatted(" %dms", words.below(2000)));
    for (int i = 0; i < 7; ++i) {
      log.put(' ');
      log.write(words.any());
    }
    log.put('\n');
  }
  return log.finish();
}

bool make_directory(const std::string& path, Words& words) {
  mkdir(path.c_str(), 0755);
  for (int i = 0; i < kFilesPerDirectory; ++i) {
    // The words are letters alone, so the number `i` keeps names apart within a directory even
    // when a word comes twice. The suffix goes round c, h, o and a.
    Writer file = create(formatted("%s/%s%d.%c", path, words.any(), i, "choa"[i % 4]));
    file.write_line(words.any());
    if (!file.finish()) return false;
  }
  return true;
}

bool make_tree(Words& words) {
  mkdir("tree", 0755);
  for (int top = 0; top < kTopDirectories; ++top) {
    if (!make_directory(formatted("tree/d%d", top), words)) return false;
    for (int sub = 0; sub < kSubdirectories; ++sub) {
      if (!make_directory(formatted("tree/d%d/s%d", top, sub), words)) return false;
    }
  }
  return true;
}

int run(Arguments) {
  Words words;
  // The log must come first, because the tree's names and contents depend on the draws that the
  // log has used up.
  return make_log(words) && make_tree(words) ? 0 : 2;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  return velmora::run_command({.name = "inputs"}, argc, argv, velmora::bench::run);
}
