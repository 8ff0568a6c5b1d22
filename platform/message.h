// Labelled, catalogued messages.
//
// A text is named by a reference: an optional catalog, a colon, its number, a colon and its default
// text, as in ":4:Cannot open %s: %s\n" or "qvlibc:1:Illegal option -- %c\n". A catalog's text is
// used only if it fits the arguments at hand (platform/format.h). Nothing here changes errno.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/format.h"

namespace velmora {

// Texts that several commands share.
constexpr std::string_view kWriteError = "qvcore.abi:1:Write error: %s\n";
constexpr std::string_view kCannotOpen = "qvcore.abi:4:Cannot open %s: %s\n";
constexpr std::string_view kCannotAccess = "qvcore.abi:5:Cannot access %s: %s\n";
constexpr std::string_view kIncorrectUsage = "qvcore.abi:8:Incorrect usage\n";
constexpr std::string_view kNamedError = "qvcore.abi:12:%s: %s\n";
constexpr std::string_view kChmodFailed = "qvcore.abi:13:chmod() failed on %s: %s\n";
constexpr std::string_view kInvalidMode = "qvcore.abi:14:Invalid mode\n";
constexpr std::string_view kUnknownUser = "qvcore.abi:26:Unknown user id: %s\n";
constexpr std::string_view kCannotCreate = "qvcore.abi:148:Cannot create %s: %s\n";
constexpr std::string_view kNotEnoughMemory = "qvcore.abi:149:Not enough memory: %s\n";
constexpr std::string_view kCannotExecute = "qvcore.abi:278:Cannot execute %s: %s\n";
constexpr std::string_view kOutOfMemory = "qvcore.abi:312:Out of memory: %s\n";
constexpr std::string_view kReadError = "qvcore.abi:341:Read error in %s: %s\n";
constexpr std::string_view kLineTooLong = "qvcore.abi:469:Line too long\n";
constexpr std::string_view kCannotChangeTimes = "qvcore.abi:586:Cannot change times on %s: %s\n";

// What a message calls standard input.
constexpr const char* kStandardInputName = "stdin";

constexpr std::size_t kMaxCatalogLength = 14;
constexpr std::size_t kMaxLabelLength = 24;

enum class Severity {
  Error,
  Halt,
  Warning,
  Info,
  Action,  // "TO FIX", for usage lines
  Plain,   // neither label nor severity: prompts, counts, statistics
};

// Sets the catalog of references that name none.
void setcat(std::string_view catalog);

// Sets the label that diagnostics begin with; an empty one is left out.
void setlabel(std::string_view label);

// The text with this id (":584", "qvlibc:6"), or else `fallback`. Never use it as a format for the
// C library. The view lasts as long as the process, or as `fallback` does.
std::string_view gettxt(std::string_view id, std::string_view fallback);

// The system's text for an error number.
std::string_view strerror(int error);

// The same from no catalog.
std::string_view untranslated_error(int error);

// What a diagnostic begins with, as in "QV:cat: ERROR: ".
std::string diagnostic_prefix(Severity severity);

// What `diagnostic` and `pfmt` below come to, once their arguments are gathered.
std::string vdiagnostic(Severity severity, std::string_view reference, FormatArguments arguments);
bool vpfmt(Severity severity, std::string_view reference, FormatArguments arguments);

// Writes a diagnostic on standard error, in one piece. False if it could not be written.
template <typename... Arguments>
bool pfmt(Severity severity, std::string_view reference, const Arguments&... arguments) {
  return vpfmt(severity, reference, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

// What pfmt would write, for a message that goes elsewhere.
template <typename... Arguments>
std::string diagnostic(Severity severity, std::string_view reference,
                       const Arguments&... arguments) {
  return vdiagnostic(severity, reference,
                     std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

// The formatted text of a reference, without label and severity.
template <typename... Arguments>
std::string message_text(std::string_view reference, const Arguments&... arguments) {
  return diagnostic(Severity::Plain, reference, arguments...);
}

}  // namespace velmora
