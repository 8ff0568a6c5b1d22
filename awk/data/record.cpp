/*
 * Keeps $0 and the fields in step by splitting the one or joining the others on demand. Two flags
 * say which side is current: a change to $0 clears fields_split_, a change to a field clears
 * record_built_, and refresh then calls fld_split or recbld. Cells filled here only view their
 * text, which lies in two buffers: the fields point into field_text_ and $0 into current_record_,
 * so recbld can rewrite one while it reads the other. NF follows each split, and grows when a
 * field beyond it is assigned.
 */
#include "awk/data/record.h"

#include <algorithm>

#include "awk/data/splitter.h"
#include "awk/fatal.h"

namespace velmora::awk {
namespace {

void set_field(Value& field, std::string_view text) {
  field.flags = T_FIELD | T_STR | T_KEEP;
  field.str = text;
}

}  // namespace

void Record::make_cells() {
  field_cells_ = std::make_unique<Value[]>(kMaxFields + 1);
  for (int number = 1; number <= kMaxFields; ++number) set_field(field_cells_[number], "");
  field_cells_[0].name = "$0";
  // Must follow the allocation, because it calls fld_cell, which would otherwise come back here.
  use_current_record();
}

void Record::no_such_field(std::int64_t number) { fatal(":17:Trying to access field %d", number); }

void Record::record_is_newer() {
  fields_split_ = false;
  record_built_ = true;
}

void Record::use_current_record() {
  Value& record = fld_cell(0);
  record.flags = T_RECORD | T_STR | T_KEEP;
  record.str = current_record_;
}

void Record::prepare_change(const Value& cell) {
  if (cell.has(T_RECORD)) return record_is_newer();
  // Splitting later would overwrite the assignment, so it is done first. Assigning $5 when NF is 3
  // then sets NF to 5 and leaves $4 empty.
  refresh_fields();
  record_built_ = false;
  const auto number = static_cast<int>(&cell - field_cells_.get());
  last_field_ = std::max(last_field_, number);
  if (number > Variables::number(variables_.nf)) setfval(variables_.nf, number);
}

void Record::set(std::string_view text) {
  current_record_ = text;
  use_current_record();
  record_is_newer();
}

void Record::drop_input() {
  current_record_.clear();
  if (Value& record = fld_cell(0); record.has(T_KEEP)) record.str = current_record_;
  record_is_newer();
}

void Record::refldbld(std::string_view fs, auto add_field) {
  const std::string_view text = field_text_;
  // No fields at all, where split_at_matches would give one empty piece.
  if (text.empty()) return;
  trace("into refldbld, rec = <%s>, pat = <%s>\n", text, fs);
  Dfa& separator = patterns_.dfa_cached(fs, Anchor::Start);
  int number = 0;
  split_at_matches(text, separator, [&](std::string_view piece) {
    add_field(piece);
    if (debug_level == 0) return;
    trace("refldbld: i=%d\n", ++number);
    if (const std::optional<Match> match = separator.nematch(text, piece.data() - text.data())) {
      trace("match %s (%d chars\n", text.substr(match->start), match->length);
    } else {
      trace("no match %s\n", piece);
    }
  });
}

void Record::fld_split() {
  Value& record = fld_cell(0);
  field_text_ = record.has(T_STR) ? record.str : variables_.text(record);
  int count = 0;
  const auto add_field = [&](std::string_view text) {
    // Field 199 still fits; the one after it is fatal.
    if (count == kMaxFields) fatal(":13:Record `%.20s...' has too many fields", current_record_);
    Value& field = field_cells_[++count];
    set_field(field, text);
    note_if_numeric(field);
  };
  if (const std::string_view fs = variables_.text(variables_.fs); is_pattern(fs)) {
    refldbld(fs, add_field);
  } else {
    split_at_character(field_text_, fs, add_field);
  }

  // Cells left from a longer record are emptied: after five fields, a record of three clears $4
  // and $5.
  for (int number = count + 1; number <= last_field_; ++number) set_field(field_cells_[number], "");
  last_field_ = count;
  fields_split_ = true;
  setfval(variables_.nf, count);
  for (int number = 0; debug_level != 0 && number <= count; ++number) {
    trace_output->write(
        diagnostic(Severity::Info, ":14:field %d: |%s|\n", number, field_cells_[number].str));
  }
}

void Record::recbld() {
  const double count = Variables::number(variables_.nf);
  const std::string_view ofs = variables_.text(variables_.ofs);
  current_record_.clear();
  // NF may have been set beyond the last cell, where only the separators are left to show.
  for (int number = 1; number <= count && (number <= kMaxFields || !ofs.empty()); ++number) {
    if (number <= kMaxFields) current_record_ += variables_.text(field_cells_[number]);
    if (number < count) current_record_ += ofs;
    // This also ends the loop for a huge NF, since the separators alone soon pass the limit.
    if (current_record_.size() > kMaxRecord) {
      fatal(":16:Built giant record `%.20s...'", current_record_);
    }
  }

  const auto trace_cells = [this] {
    trace("in recbld FS=%o, recloc=%o\n", identity(&variables_.fs), identity(field_cells_.get()));
  };
  trace_cells();
  use_current_record();
  record_built_ = true;
  trace_cells();
  trace("recbld = |%s|\n", current_record_);
}

}  // namespace velmora::awk
