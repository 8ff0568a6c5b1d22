#include "pg/line_table.h"

#include <new>

#include "pg/fold.h"
#include "pg/signals.h"
#include "pg/status.h"
#include "platform/charset.h"
#include "platform/message.h"

namespace velmora::pg {

static_assert(kMaxLineBytes + kMaxCharacterBytes <= Input::kMaxRequest);

bool LineTable::find(LineNumber number) {
  while (known() < number && !doliseof_) {
    act_on_signals();
    read_line();
  }
  return number <= known();
}

// Never asks for a byte more than it needs: the writer of a pipe may be in no hurry.
void LineTable::read_line() {
  const off_t start = zero_.back();
  std::optional<Fold> fold;
  for (std::size_t wanted = 1; !fold;) {
    const std::string_view bytes = input_.bytes_at(start, wanted);
    fold = getline(bytes, bytes.size() < wanted, columns_);
    wanted = bytes.size() + 1;
  }
  doliseof_ = fold->length == 0;
  if (!doliseof_) newdol(start + static_cast<off_t>(fold->length));
}

void LineTable::newdol(off_t offset) try {
  zero_.push_back(offset);
} catch (const std::bad_alloc&) {
  const LineNumber last = known();
  zero_.clear();  // the message needs a little memory too
  pfmt(Severity::Error, ":429:Out of memory - line %d\n", last);
  throw Quit{.failed = true};
}

std::string_view LineTable::text(LineNumber number) {
  const auto end = zero_.begin() + number;
  const auto length = static_cast<std::size_t>(end[0] - end[-1]);
  std::string_view line = input_.bytes_at(end[-1], length).substr(0, length);
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

bool LineTable::fills_row(std::string_view text) const {
  // A tab stops in the last column, and never makes the terminal wrap.
  return !text.ends_with('\t') && getline(text, true, columns_)->width == columns_;
}

}  // namespace velmora::pg
