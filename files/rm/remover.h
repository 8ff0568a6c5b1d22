// Removing an operand, with the questions and messages on the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walk.h"
#include "platform/writer.h"

namespace velmora::rm {

constexpr int kTrouble = 2;

struct Options {
  bool fflg = false;  // say nothing of files that are missing or stay
  bool iflg = false;  // ask about each file
  bool rflg = false;  // remove directories with all that is in them
};

class Remover {
 public:
  Remover(const Options& options, Writer& questions);

  // Never follows a symbolic link below the operand, whatever happens to the tree meanwhile. A
  // directory that cannot be opened, or a path that is too long, ends the command.
  void remove(std::string_view operand);

  // Whether a failure has been reported. A question answered with no is none.
  bool failed() const { return failed_; }

 private:
  enum class Kinship { None, Ancestor, Current };

  void check_length(const WalkEntry& entry) const;
  void remove_file(const WalkEntry& entry);
  bool enter_directory(const WalkEntry& entry, TreeWalk& walk);
  void remove_dir(const WalkEntry& entry);
  Kinship cwd_ancestor(const WalkEntry& entry);
  bool get_yes(std::string_view question);
  std::string path_of(const WalkEntry& entry) const;
  void report(std::string_view reference, const WalkEntry& entry, int error = 0);

  Options options_;
  Writer& questions_;
  bool guards_protected_files_;
  std::string_view operand_;
  std::optional<std::vector<FileId>> cwd_ancestry_;  // found when the first directory is met
  bool failed_ = false;
};

}  // namespace velmora::rm
