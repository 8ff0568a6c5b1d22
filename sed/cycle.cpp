/*
 * Edits the input one cycle at a time: run reads a line into pattern_, walk steps through the
 * records by index, and the Flow that a command returns picks the next step. The a and r commands
 * only queue their records, and the text goes out after the automatic print or when n or N moves
 * on. hold_ and substituted_ outlive a cycle. s and y build their result in generated_ and swap it
 * with pattern_. Records also carry state, as selects keeps in_range in them from line to line.
 */
#include "sed/cycle.h"

#include <array>
#include <utility>

#include "sed/input.h"
#include "sed/listing.h"
#include "sed/rewrite.h"
#include "sed/space.h"
#include "sed/status.h"

namespace velmora::sed {
namespace {

constexpr std::size_t kQuietAppends = 19;  // each further one in a cycle draws a message
constexpr std::size_t kMaxSubstituted = 3999;
constexpr std::size_t kNearlyFull = 3998;  // s reports a line this long, though nothing is lost yet
constexpr std::size_t kCopySize = 16384;

constexpr std::string_view kOutputTooLong = ":472:Output line too long\n";

// Where the cycle goes after a command.
enum class Flow {
  Proceed,
  Jump,     // to the record's target
  Restart,  // to the first record
  Delete,   // to the next cycle, without the automatic print
  Quit,
};

const std::string& text_of(const Record& record) { return std::get<std::string>(record.operand); }

class Editor {
 public:
  Editor(Script& script, Arguments files, Writer& out)
      : script_(script), input_(files), out_(out) {}

  bool run() {
    Flow flow = Flow::Proceed;
    // Quit is tested first, so q never waits for another line. at_end has to come before
    // read_line, which needs a line to be there.
    while (flow != Flow::Quit && out_.error() == 0 && !input_.at_end()) {
      pattern_.clear();
      read_line();
      flow = walk();
      // q still gets its print and its appends; only Delete skips the print.
      if (flow != Flow::Delete) print_automatically();
      flush_appends();
    }
    return !failed_ && !input_.failed();
  }

 private:
  // Runs the script on the pattern space, and tells what ended it.
  Flow walk() {
    const std::span<Record> records = script_.records;
    for (std::size_t next = 0; next < records.size();) {
      Record& record = records[next++];
      // selects is asked even for a negated record, as it moves the range along. Equal values mean
      // skip: selected and negated, or neither.
      if (selects(record) == record.negate) continue;
      const Flow flow = run_command(record);
      if (flow == Flow::Proceed) continue;
      if (flow == Flow::Delete || flow == Flow::Quit) return flow;
      // A script can loop over endless input without ever ending a cycle.
      if (out_.error() != 0) return Flow::Quit;
      // A target equal to the number of records ends the loop, like running off the end.
      next = flow == Flow::Jump ? record.target : 0;
    }
    return Flow::Proceed;
  }

  bool selects(Record& record) {
    if (record.in_range) return continues_range(record);
    if (!matches(record.first)) return false;
    record.in_range = record.second && record.first.kind != Address::Kind::LastLine;
    return true;
  }

  bool continues_range(Record& record) {
    const Address& last = record.second;
    if (last.kind == Address::Kind::LastLine) return true;
    const bool passed = last.kind == Address::Kind::Line && last.line < input_.line_number();
    record.in_range = !passed && !matches(last);
    return !passed;
  }

  bool matches(const Address& address) {
    switch (address.kind) {
      case Address::Kind::None: break;
      case Address::Kind::LastLine: return input_.at_end();
      case Address::Kind::Line: return address.line == input_.line_number();
      case Address::Kind::Expression: return address.expression->matches(pattern_.text());
    }
    return true;
  }

  Flow run_command(const Record& record) {
    switch (record.type) {
      case Type::Branch: return Flow::Jump;
      // Reading the flag clears it, so a second t jumps only after another s has succeeded.
      case Type::Test: return std::exchange(substituted_, false) ? Flow::Jump : Flow::Proceed;
      case Type::Quit: return Flow::Quit;
      case Type::Delete: return Flow::Delete;
      case Type::DeleteFirstLine:
        // Restart keeps what is left and reads no line, and queued appends stay queued.
        return pattern_.remove_first_line() ? Flow::Restart : Flow::Delete;
      case Type::Change: return change(record);
      case Type::Next:
      case Type::NextAppend: return next_line(record.type);
      case Type::Append: queue(record, ":473:Too many appends after line %ld\n"); break;
      case Type::Read: queue(record, ":475:Too many reads after line%ld\n"); break;
      case Type::Insert: out_.write_line(text_of(record)); break;
      case Type::Print: out_.write_line(pattern_.text()); break;
      case Type::PrintFirstLine: out_.write_line(pattern_.first_line()); break;
      case Type::List: list(pattern_.text(), out_); break;
      case Type::Write: record.stream->write_line(pattern_.text()); break;
      case Type::LineNumber: print_line_number(); break;
      case Type::Get: pattern_.assign(hold_.text()); break;
      case Type::GetAppend: append_hold(); break;
      case Type::Hold: hold_.assign(pattern_.text()); break;
      case Type::HoldAppend: append_to_hold(); break;
      case Type::Exchange: std::swap(pattern_, hold_); break;
      case Type::Substitute: run_substitution(record); break;
      case Type::Transliterate: run_transliteration(record); break;
    }
    return Flow::Proceed;
  }

  // The text takes the place of a whole range, and is written with its last line.
  Flow change(const Record& record) {
    const Address& last = record.second;
    const bool reached = last.kind == Address::Kind::Line && last.line <= input_.line_number();
    if (!record.in_range || reached || input_.at_end()) out_.write_line(text_of(record));
    return Flow::Delete;
  }

  Flow next_line(Type type) {
    if (type == Type::Next) print_automatically();
    // Appends go out before the read, so they follow the line that queued them.
    flush_appends();
    // n has printed by now, and Delete keeps run from printing the line twice. After N the pattern
    // space goes unprinted.
    if (input_.at_end()) return Flow::Delete;
    if (type == Type::Next) {
      pattern_.clear();
    } else {
      pattern_.append("\n");
    }
    read_line();
    return Flow::Proceed;
  }

  void print_line_number() {
    out_.write_number(input_.line_number());
    out_.put('\n');
  }

  void append_hold() {
    pattern_.append("\n");
    pattern_.append(hold_.text());
    trim_pattern();
  }

  void append_to_hold() {
    hold_.append("\n");
    hold_.append(pattern_.text());
    if (hold_.trim()) fail(kOverflow, ":474:Hold space overflow !\n");
  }

  void run_substitution(const Record& record) {
    const auto& substitution = std::get<Substitution>(record.operand);
    const Outcome outcome = substitute(substitution, pattern_.text(), match_, generated_);
    if (outcome == Outcome::NoMatch) return;
    // An s that matches, but not as often as its number asks, is still the last s for t.
    substituted_ = outcome == Outcome::Replaced;
    if (!substituted_) return;

    std::swap(pattern_, generated_);
    // A result of 3998 or 3999 bytes draws the message but leaves failed_ alone; a longer one is
    // cut by trim_pattern, which sets it.
    if (!trim_pattern(kMaxSubstituted) && pattern_.text().size() >= kNearlyFull) {
      pfmt(Severity::Error, kOutputTooLong);
    }
    if (script_.nflag && substitution.print != Substitution::Print::Nothing) {
      const bool all = substitution.print == Substitution::Print::All;
      out_.write_line(all ? pattern_.text() : pattern_.first_line());
    }
    if (record.stream != nullptr) record.stream->write_line(pattern_.text());
  }

  void run_transliteration(const Record& record) {
    transliterate(std::get<Transliteration>(record.operand), pattern_.text(), generated_);
    std::swap(pattern_, generated_);
    trim_pattern();
  }

  void read_line() {
    // Appends to the pattern space, so run and n clear it first while N keeps it.
    input_.read_line(pattern_);
    trim_pattern();
  }

  // Tells whether text was lost, which it reports.
  bool trim_pattern(std::size_t limit = Space::kCapacity) {
    if (!pattern_.trim(limit)) return false;
    pfmt(Severity::Error, kOutputTooLong);
    failed_ = true;
    return true;
  }

  void print_automatically() {
    if (!script_.nflag) out_.write_line(pattern_.text());
  }

  void queue(const Record& record, std::string_view too_many) {
    appends_.push_back(&record);
    if (appends_.size() > kQuietAppends) pfmt(Severity::Error, too_many, input_.line_number());
  }

  void flush_appends() {
    for (const Record* record : appends_) {
      if (record->type == Type::Read) {
        copy_file(text_of(*record));
      } else {
        out_.write_line(text_of(*record));
      }
    }
    appends_.clear();
  }

  // A file that cannot be opened counts as empty.
  void copy_file(const std::string& name) {
    const Descriptor file = open_file(name.c_str(), O_RDONLY);
    if (!file) return;
    std::array<char, kCopySize> block;
    ssize_t count = 0;
    // A failed write stops the loop with count not negative, so it is not taken for a read error.
    while (out_.error() == 0 && (count = read_some(file.get(), block)) > 0) {
      out_.write({block.data(), static_cast<std::size_t>(count)});
    }
    if (count >= 0) return;
    pfmt(Severity::Error, kReadError, name, strerror(errno));
    failed_ = true;
  }

  Script& script_;
  Input input_;
  Writer& out_;
  Space pattern_;
  Space hold_;
  Space generated_;
  Match match_;
  std::vector<const Record*> appends_;
  bool substituted_ = false;  // for t; a new cycle does not clear it
  bool failed_ = false;
};

}  // namespace

bool execute_files(Script& script, Arguments files, Writer& out) {
  return Editor(script, files, out).run();
}

}  // namespace velmora::sed
