/*
 * Converts cells between number and string on demand, and stores new values in them. The flags
 * tell which form is valid: a getter works out the missing one, and a store drops the flag of the
 * other, so that no stale conversion is read. Arrays and functions carry neither flag, which is
 * how the checks here tell them from scalars.
 */
#include "awk/data/value.h"

#include "awk/data/format.h"
#include "awk/data/numbers.h"
#include "awk/fatal.h"

namespace velmora::awk {
namespace {

[[noreturn]] void bad_scalar(const Value& cell, std::string_view verb) {
  fatal(cell.has(T_ARRAY) ? ":85:Cannot %s %s; it's an array name."
                          : ":86:Cannot %s %s; it's a function.",
        verb, cell.name);
}

void require_readable(const Value& cell) {
  if (!cell.has(kScalar)) bad_scalar(cell, gettxt(":81", "read value of"));
}

}  // namespace

void require_assignable(const Value& cell) {
  if (!cell.has(kScalar)) bad_scalar(cell, gettxt(":80", "assign to"));
}

double getfval(Value& cell) {
  require_readable(cell);
  if (!cell.has(T_NUM)) {
    cell.num = decimal_prefix(cell.str);
    // A string that does not look numeric gets no T_NUM, so its number is worked out anew at the
    // next call.
    if (!cell.has(T_CONST) && looks_numeric(cell.str)) cell.flags |= T_NUM;
  }
  trace("getfval %o: %s = %g, t=%o\n", identity(&cell), cell.name, cell.num, cell.flags);
  return cell.num;
}

std::string_view getsval(Value& cell, std::string_view ofmt) {
  require_readable(cell);
  if (!cell.has(T_STR)) {
    tostring(cell, number_text(cell.num, ofmt));
    // tostring has just cleared T_NUM, but `num` is still right. With both flags set the next call
    // returns this same string, even if `ofmt` has changed since.
    cell.flags |= T_NUM;
  }
  trace("getsval %o: %s = \"%s\", t=%o\n", identity(&cell), cell.name, cell.str, cell.flags);
  return cell.str;
}

void setfval(Value& cell, double number) {
  require_assignable(cell);
  store_number(cell, number);
}

void setsval(Value& cell, std::string_view text) {
  require_assignable(cell);
  tostring(cell, text);
  trace("setsval %o: %s = \"%s\", t=%o\n", identity(&cell), cell.name, cell.str, cell.flags);
}

void tostring(Value& cell, std::string_view text) {
  allocating([&] { cell.storage.assign(text); }, ":88:Out of space in tostring on %s",
             text.substr(0, kLongestQuotation));
  // The assignment may have moved the storage, so `str` must be pointed at it again.
  set_stored_string(cell);
}

void note_if_numeric(Value& cell) {
  // Most words are turned away by their first letter.
  if (cell.str.empty() || cell.str.front() > '9' || !looks_numeric(cell.str)) return;
  cell.num = decimal_prefix(cell.str);
  cell.flags |= T_NUM;
}

}  // namespace velmora::awk
