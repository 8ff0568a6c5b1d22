// Walks trees and evaluates an expression for their files.
#pragma once

#include <ctime>
#include <string_view>
#include <utility>

#include "find/expression.h"
#include "platform/walk.h"
#include "platform/writer.h"

namespace velmora::find {

class Search {
 public:
  // The ages of files are reckoned from `now`.
  Search(Expression expression, std::time_t now) : expression_(std::move(expression)), now_(now) {}

  void walk(const char* path);

  // Runs what is left in the batches, waits for cpio, and gives the exit status.
  [[nodiscard]] int finish();

 private:
  void visit(TreeWalk& walk, const WalkEntry& file);
  void evalnode(const WalkEntry& file);
  bool holds(const findnode& node, const WalkEntry& file);
  bool has_fstype(const WalkEntry& file, std::string_view type);
  bool execute(Arguments command, const WalkEntry& file);
  bool okexec(Arguments command, const WalkEntry& file);
  bool run_batch(Batch& batch);
  void report(std::string_view reference, const WalkEntry& file, int error);

  Expression expression_;
  std::time_t now_;
  Writer out_ = Writer::standard_output();
  bool prune_ = false;  // the entries of the file just evaluated are to be left out
  bool failed_ = false;
};

}  // namespace velmora::find
