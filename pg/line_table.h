// An input as numbered display lines. It is read only as far as it is asked about.
#pragma once

#include <sys/types.h>

#include <deque>
#include <string_view>

#include "pg/input.h"
#include "pg/line_number.h"

namespace velmora::pg {

class LineTable {
 public:
  // Lines are folded at `columns`.
  LineTable(Input& input, int columns) : input_(input), columns_(columns) {}

  // Reads on until line `number` is known; false if the input ends before it. May throw Interrupt,
  // and throws Quit when the table cannot grow.
  bool find(LineNumber number);

  // The number of lines known; of all lines, once `find` has failed.
  LineNumber known() const { return std::ssize(zero_) - 1; }

  // A known line, without its newline. The view lasts until the input is next used.
  std::string_view text(LineNumber number);

  // Whether the text of a line fills its row exactly, so that an automatic margin ends the row.
  bool fills_row(std::string_view text) const;

 private:
  void read_line();
  void newdol(off_t offset);

  Input& input_;
  int columns_;
  std::deque<off_t> zero_ = {0};  // where each line starts; last, the first that is not known
  bool doliseof_ = false;
};

}  // namespace velmora::pg
