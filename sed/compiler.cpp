/*
 * Translates script text into one flat vector of records, in which jumps are indexes. Each line is
 * cut into commands, and compile_command reads addresses, letter and operands in that order before
 * it appends a record. A block becomes a conditional branch whose target is filled in at its
 * closing brace, while label targets wait for finish, since a branch may precede its label. finish
 * moves the script out, so it has to be the last call.
 */
#include "sed/compiler.h"

#include <algorithm>
#include <utility>

#include "platform/command.h"
#include "platform/text.h"
#include "sed/status.h"

namespace velmora::sed {
namespace {

constexpr std::size_t kMaxRecords = 199;
constexpr std::size_t kMaxLineNumbers = 255;
// Named ones: labels_ also holds the nameless entry, so it may grow to 49.
constexpr std::size_t kMaxLabels = 48;
constexpr std::size_t kMaxLabelName = 7;
constexpr std::size_t kMaxOutputName = 39;
constexpr std::int64_t kMaxOccurrence = 512;

// The command letters, by the number of addresses that they allow.
constexpr std::string_view kWithoutAddress = ":}";
constexpr std::string_view kWithOneAddress = "=aiqr";
constexpr std::string_view kWithTwoAddresses = "{bcdDgGhHlnNpPstwxy";

char take_letter(ScriptLine& line, const Record& record) {
  const char letter = line.peek();
  if (is_one_of(letter, kWithoutAddress)) {
    if (record.first) line.refuse(":456:No addresses allowed: %s\n");
  } else if (is_one_of(letter, kWithOneAddress)) {
    if (record.second) line.refuse(":457:Only one address allowed: %s\n");
  } else if (!is_one_of(letter, kWithTwoAddresses)) {
    line.refuse(":463:Unrecognized command: %s\n");
  }
  line.take(letter);
  return letter;
}

}  // namespace

void Compiler::compile_script(Source source) {
  std::optional<std::string> line = source.read_script_line();
  if (line && line->starts_with('#')) {
    if (line->starts_with("#n")) set_nflag();
    line = source.read_script_line();
  }
  for (; line; line = source.read_script_line()) compile_line(ScriptLine(*line));
}

Script Compiler::finish() {
  if (!open_blocks_.empty()) fail(kTrouble, ":461:Too many {'s\n");
  // The index past the last record ends the walk: with 5 records, a b without a label gets target
  // 5. It must be set before resolve_labels, which takes a label without a record as undefined.
  labels_.front().record = script_.records.size();
  resolve_labels();
  return std::move(script_);
}

void Compiler::compile_line(ScriptLine line) {
  for (line.skip(" \t;"); !line.at_end(); line.skip(" \t;")) compile_command(line);
}

void Compiler::compile_command(ScriptLine& line) {
  Record record;
  compile_addresses(line, record);
  line.skip(" \t");
  while (line.take('!')) record.negate = true;

  const char letter = take_letter(line, record);
  if (letter == '{') return open_block(line, std::move(record));
  if (letter == '}') return close_block(line);
  if (letter == ':') return define_label(line);
  if ((letter == 's' || letter == 'y') && line.at_end()) return;

  // take_letter has let through only known letters, and the cast relies on Type having those
  // letters as its values.
  record.type = static_cast<Type>(letter);
  compile_operands(line, record);
  add(line, std::move(record), ":468:Too many commands, last: %s\n");
  // A closing brace may follow directly, as in {p}.
  if (!line.at_end() && line.peek() != ';' && line.peek() != '}') line.garbled();
}

void Compiler::compile_addresses(ScriptLine& line, Record& record) {
  record.first = compile_address(line);
  // Without a first address a comma stays unread, and take_letter then refuses it as a command.
  if (!record.first || !(line.take(',') || line.take(';'))) return;
  record.second = compile_address(line);
  if (!record.second) line.garbled();
}

Address Compiler::compile_address(ScriptLine& line) {
  if (line.take('$')) return {.kind = Address::Kind::LastLine};
  if (line.take('\\') || line.peek() == '/') {
    // After a backslash the next character is the delimiter, so \,x, and /x/ give the same
    // expression.
    return {.kind = Address::Kind::Expression, .expression = compile_re(line, line.take_on_line())};
  }
  if (!is_digit(line.peek())) return {};
  // Counts numbers, not commands: 1,3p uses up two of the 255.
  if (++line_numbers_ > kMaxLineNumbers) fail(kTrouble, ":470:Too many line numbers\n");
  return {.kind = Address::Kind::Line, .line = line.take_number()};
}

// An empty expression is the one written last, not the one that will have been used last.
Regex* Compiler::compile_re(ScriptLine& line, std::string_view delimiter) {
  const std::string_view pattern = line.take_expression(delimiter);
  std::forward_list<Regex>& expressions = script_.expressions;
  if (pattern.empty()) {
    if (expressions.empty()) fail(kTrouble, ":462:First RE may not be null\n");
  } else if (expressions.emplace_front().compile(pattern) != RegexError::None) {
    line.garbled();
  }
  // Records keep this pointer. A forward_list leaves its elements in place as others are added in
  // front, so it stays valid.
  return &expressions.front();
}

void Compiler::compile_operands(ScriptLine& line, Record& record) {
  switch (record.type) {
    case Type::Append:
    case Type::Change:
    case Type::Insert:
    case Type::Read:
      line.expect(record.type == Type::Read ? " " : "\\\n");
      record.operand = line.compile_text();
      break;
    case Type::Branch:
    // The branch is noted by the index its record is about to get, so nothing may be added between
    // this and the add in compile_command.
    case Type::Test: find_label(line).branches.push_back(script_.records.size()); break;
    case Type::Write: record.stream = compile_output(line, kCannotCreate); break;
    case Type::Substitute: compile_substitution(line, record); break;
    case Type::Transliterate: record.operand = line.compile_ytab(line.take_on_line()); break;
    default: break;
  }
}

void Compiler::compile_substitution(ScriptLine& line, Record& record) {
  auto& substitution = record.operand.emplace<Substitution>();
  const std::string_view delimiter = line.take_on_line();
  substitution.expression = compile_re(line, delimiter);
  // The expression has to be compiled first, because the replacement needs its nbra().
  substitution.replacement = line.compile_rhs(delimiter, substitution.expression->nbra());

  // The flags are read in one fixed order. A number overrides g, so g2 sets the occurrence to 2;
  // in pg the g is left unread, and compile_command reports the line as garbled.
  if (line.take('g') || gflag_) substitution.occurrence = Substitution::kEvery;
  if (is_digit(line.peek()) && line.peek() != '0') {
    substitution.occurrence = line.take_number();
    if (substitution.occurrence > kMaxOccurrence) {
      line.refuse(":458:Suffix too large - 512 max: %s\n");
    }
  }
  if (line.take('p')) substitution.print = Substitution::Print::All;
  if (line.take('P')) substitution.print = Substitution::Print::FirstLine;
  if (line.take('w')) record.stream = compile_output(line, kCannotOpen);
}

Writer* Compiler::compile_output(ScriptLine& line, std::string_view cannot_open) {
  line.expect(" ");
  if (outputs_.full()) fail(kTrouble, ":467:Too many files in w commands\n");
  const std::string name = line.compile_text();
  // Checked before the open, which would create or empty the file.
  if (name.size() > kMaxOutputName) line.refuse(":454:Too much text: %s\n");
  Writer* stream = outputs_.open(name);
  if (stream == nullptr) fail(kTrouble, cannot_open, name, strerror(errno));
  return stream;
}

void Compiler::add(const ScriptLine& line, Record record, std::string_view too_many) {
  if (script_.records.size() == kMaxRecords) line.refuse(too_many);
  script_.records.push_back(std::move(record));
}

void Compiler::open_block(const ScriptLine& line, Record record) {
  record.type = Type::Branch;
  record.negate = !record.negate;
  open_blocks_.push_back(script_.records.size());
  add(line, std::move(record), ":464:Too many commands: %s\n");
}

void Compiler::close_block(ScriptLine& line) {
  if (open_blocks_.empty()) fail(kTrouble, ":465:Too many }'s\n");
  script_.records[open_blocks_.back()].target = script_.records.size();
  open_blocks_.pop_back();
  line.take_rest();  // scripts put remarks there
}

void Compiler::define_label(ScriptLine& line) {
  Label& label = find_label(line);
  if (label.record) line.refuse(":466:Duplicate labels: %s\n");
  // No record is added: the label stands for the next one.
  label.record = script_.records.size();
}

// The label that the rest of the line names, entered at its first mention.
Compiler::Label& Compiler::find_label(ScriptLine& line) {
  line.skip(" ");
  const std::string_view name = line.take_rest();
  if (name.size() > kMaxLabelName) line.refuse(":455:Label too long: %s\n");
  const auto known = std::ranges::find(labels_, name, &Label::name);
  if (known != labels_.end()) return *known;
  if (labels_.size() > kMaxLabels) line.refuse(":459:Too many labels: %s\n");
  // The reference lasts only until another label is added, which may move the elements; both
  // callers use it at once.
  labels_.push_back({std::string(name)});
  return labels_.back();
}

void Compiler::resolve_labels() {
  for (const Label& label : labels_) {
    // Reached by a label that branches name but no colon defines.
    if (!label.record) fail(kTrouble, ":471:Undefined label: %s\n", label.name);
    for (const std::size_t branch : label.branches) script_.records[branch].target = *label.record;
  }
}

}  // namespace velmora::sed
