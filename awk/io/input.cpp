/*
 * Walks over ARGV and hands out the records of its files one by one. rec_init performs the leading
 * assignments; after that rec_next opens an operand, reads from it until it is used up, and has
 * end_stream step to the next. ARGV and ARGC are looked up afresh on the way, so the program may
 * change them as it runs.
 */
#include "awk/io/input.h"

#include <utility>

#include "awk/assignment.h"
#include "awk/data/table.h"

namespace velmora::awk {

std::optional<std::string_view> Input::rec_next() {
  if (std::exchange(first_read_, false)) rec_init();
  trace("RS=<%s>, FS=<%s>, ARGC=%f, FILENAME=%s\n", variables_.rs.str, variables_.fs.str,
        variables_.argc->num, variables_.filename.str);

  // Standard input chosen by rec_init is read although no operand is left.
  while (input_stream_ == &standard_input_ || operands_left()) {
    trace("argno=%d, file=|%s|\n", arg_index_, operand_);
    if (input_stream_ == nullptr) open_operand();
    if (input_stream_ == nullptr) continue;
    // RS is looked up for each record, so a change to it takes effect at the next one.
    if (const auto record = input_stream_->readrec(variables_.text(variables_.rs))) {
      // Counts on from whatever the program assigned: after `NR = 10` the next record is 11.
      // Reading the old number is fatal for an array or a function, so store_number can do without
      // a check.
      store_number(variables_.nr, Variables::number(variables_.nr) + 1);
      store_number(variables_.fnr, Variables::number(variables_.fnr) + 1);
      return record;
    }
    end_stream();
  }
  return std::nullopt;
}

bool Input::rec_next(Record& record) {
  const std::optional<std::string_view> text = rec_next();
  if (!text) {
    record.drop_input();
    return false;
  }
  record.set(*text);
  note_if_numeric(record.fld_cell(0));
  return true;
}

bool Input::operands_left() const {
  return static_cast<double>(arg_index_) < Variables::number(*variables_.argc);
}

// An element that the program has deleted comes back as an empty string, which open_operand passes
// over.
Value& Input::getargv() {
  Value& operand =
      setsymtab(variables_.pool, std::to_string(arg_index_), "", 0, T_STR, *variables_.argv->table);
  trace("getargv(%d) returns |%s|\n", arg_index_, variables_.text(operand));
  return operand;
}

// Performs the operand and passes it, if it is an assignment. Only its name is left in ARGV.
bool Input::take_assignment(Value& operand) {
  // A copy, because tostring overwrites the cell while cmdline_assign still needs the whole text.
  const std::string text(variables_.text(operand));
  if (!is_assignment_arg(text)) return false;
  tostring(operand, text.substr(0, text.find('=')));
  cmdline_assign(text, variables_, diagnostics_);
  ++arg_index_;
  return true;
}

void Input::rec_init() {
  while (operands_left()) {
    if (!take_assignment(getargv())) return;
  }
  // Reached when there are no operands but assignments. `operand_` is still empty then, which
  // tells end_stream that there is no operand to pass.
  input_stream_ = &standard_input_;
}

// Opens the next operand, or passes it if it names no file.
void Input::open_operand() {
  check_signals();
  Value& operand = getargv();
  if (take_assignment(operand)) return;
  operand_ = variables_.text(operand);
  if (operand_.empty()) {
    ++arg_index_;
    return;
  }

  // tostring makes no check of its own.
  require_assignable(variables_.filename);
  tostring(variables_.filename, operand_);
  trace("opening file %s\n", operand_);
  if (operand_ == "-") {
    input_stream_ = &standard_input_;
  } else {
    file_ = open_file(operand_.c_str(), O_RDONLY);
    if (!file_) fatal(kCannotOpenFile, operand_, strerror(errno));
    input_stream_ = &file_reader_.emplace(file_.get());
  }
  setfval(variables_.fnr, 0);
}

void Input::end_stream() {
  // A failed read does not end the run: it is reported and noted, and the walk goes on with the
  // next operand.
  if (const int error = input_stream_->error()) {
    pfmt(Severity::Error, kReadError, operand_.empty() ? "-" : operand_, strerror(error));
    diagnostics_.data_lost = true;
  }
  input_stream_ = nullptr;
  file_.reset();
  if (!operand_.empty()) ++arg_index_;
}

}  // namespace velmora::awk
