/*
 * Finds message texts in catalogs and writes diagnostics to standard error. A reference reads
 * catalog:number:fallback; append_text splits it, formats the catalog's text, and turns to the
 * fallback if that text is absent or does not fit the arguments. setcat and setlabel fill two
 * buffers shared by the whole process, which are read anew for each message, so they affect only
 * later ones.
 */
#include "platform/message.h"

#include <unistd.h>

#include <cstring>
#include <iterator>
#include <optional>

#include "platform/catalog.h"
#include "platform/descriptor.h"
#include "platform/number.h"

namespace velmora {
namespace {

constexpr std::string_view kNotFound = "Message not found!!\n";

// The first `Capacity` bytes of a text; needs no constructor to run before main.
template <std::size_t Capacity>
class ShortText {
 public:
  // A longer text is cut without notice. No NUL is added; the length alone marks the end, and a
  // view taken earlier sees the new bytes.
  void assign(std::string_view text) { length_ = text.copy(bytes_.data(), Capacity); }
  std::string_view view() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, Capacity> bytes_{};
  std::size_t length_ = 0;
};

constinit ShortText<kMaxCatalogLength> current_catalog;
constinit ShortText<kMaxLabelLength> current_label;

struct SeverityWord {
  Severity severity;
  std::string_view id;
  std::string_view text;
};

// Looked up by Severity.
constexpr SeverityWord kSeverityWords[] = {
    {Severity::Error, "qvlibc:74", "ERROR"},     {Severity::Halt, "qvlibc:73", "HALT"},
    {Severity::Warning, "qvlibc:75", "WARNING"}, {Severity::Info, "qvlibc:76", "INFO"},
    {Severity::Action, "qvlibc:72", "TO FIX"},
};

// Each severity but Plain, which has no word, at its own place.
static_assert([] {
  // diagnostic_prefix uses the severity as an index, so a reordered table would print the wrong
  // word. The size check below also fails if a severity is added before Plain without its word.
  for (std::size_t place = 0; place < std::size(kSeverityWords); ++place) {
    if (kSeverityWords[place].severity != static_cast<Severity>(place)) return false;
  }
  return std::size(kSeverityWords) == static_cast<std::size_t>(Severity::Plain);
}());

struct TextId {
  std::string_view catalog;
  int number = 0;
};

// "app:12" gives catalog "app" and number 12; ":12" takes the catalog last set. The result only
// views the id or that buffer, so it must not outlive either.
std::optional<TextId> parse_id(std::string_view id) {
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<int> number = parse_integer<int>(id.substr(colon + 1));
  if (!number) return std::nullopt;
  return TextId{colon == 0 ? current_catalog.view() : id.substr(0, colon), *number};
}

void append_text(std::string& out, std::string_view reference, FormatArguments arguments) {
  // In "app:12:Hello" the colons are at 3 and 6, so the id is "app:12" and the fallback starts at
  // 7. Without a colon, npos + 1 wraps to 0 and the second search fails too.
  const std::size_t closing = reference.find(':', reference.find(':') + 1);
  const std::optional<TextId> id = parse_id(reference.substr(0, closing));
  if (closing == std::string_view::npos || !id) {
    out += kNotFound;
    return;
  }
  const std::optional<std::string_view> text = find_catalog_text(id->catalog, id->number);
  // A failed attempt leaves `out` as it was, so the fallback follows directly on the prefix.
  if (text && append_formatted(out, *text, arguments)) return;
  out += vformatted(reference.substr(closing + 1), arguments);
}

}  // namespace

void setcat(std::string_view catalog) { current_catalog.assign(catalog); }

void setlabel(std::string_view label) { current_label.assign(label); }

// The result may be a view of `fallback`, whose characters must then live as long as it is used.
std::string_view gettxt(std::string_view id, std::string_view fallback) {
  const std::optional<TextId> parsed = parse_id(id);
  if (!parsed) return kNotFound;
  return find_catalog_text(parsed->catalog, parsed->number).value_or(fallback);
}

std::string_view strerror(int error) {
  constexpr int kCatalogued = 152;
  constexpr int kFirstText = 3;
  const std::string_view fallback = untranslated_error(error);
  // Errors 0 to 151 map to texts 3 to 154, so error 2 asks for text 5. Others never reach the
  // catalog.
  if (error < 0 || error >= kCatalogued) return fallback;
  return find_catalog_text("qvsyserr", error + kFirstText).value_or(fallback);
}

std::string_view untranslated_error(int error) {
  const char* const text = strerrordesc_np(error);
  return text != nullptr ? text : "Unknown error";
}

std::string diagnostic_prefix(Severity severity) {
  // Plain has no row in the table, and its index would lie just past the end.
  if (severity == Severity::Plain) return {};
  const std::string_view separator = gettxt("qvlibc:3", ": ");
  const SeverityWord& word = kSeverityWords[static_cast<std::size_t>(severity)];
  std::string prefix(current_label.view());
  // Label "cp" with Error gives "cp: ERROR: " when no catalog replaces the words; without a label
  // it is "ERROR: ".
  if (!prefix.empty()) prefix += separator;
  return prefix.append(gettxt(word.id, word.text)).append(separator);
}

std::string vdiagnostic(Severity severity, std::string_view reference, FormatArguments arguments) {
  std::string line = diagnostic_prefix(severity);
  append_text(line, reference, arguments);
  return line;
}

// No line feed is added: the text must bring its own.
bool vpfmt(Severity severity, std::string_view reference, FormatArguments arguments) {
  const ErrnoKeeper keeper;
  return write_all(STDERR_FILENO, vdiagnostic(severity, reference, arguments));
}

}  // namespace velmora
