// The shell's messages, and the two strengths of error.
//
// A fatal error abandons the command: an interactive shell prompts again, any other ends. A builtin
// error only makes the status 1, unless option e applies.
//
// `who` is the name for the label: the shell's, or that of the builtin at fault.
#pragma once

#include <string>
#include <string_view>

#include "platform/message.h"

namespace velmora::sh {

constexpr std::string_view kShell = "sh";

// A text of the catalog; without an id, a text that stands as it is.
struct Text {
  std::string_view id;
  std::string_view fallback;

  std::string_view get() const { return id.empty() ? fallback : gettxt(id, fallback); }
};

// Texts that several stages share.
constexpr Text kBadNumber{":177", "Bad number"};
constexpr Text kBadOptions{":486", "Bad option(s)"};
constexpr Text kCannotCreateFile{":493", "Cannot create"};
constexpr Text kRestricted{":496", "Restricted"};
constexpr Text kCannotOpenFile{":498", "Cannot open"};
constexpr Text kCannotExecute{":502", "Cannot execute"};
constexpr Text kNotFound{":503", "Not found"};
constexpr Text kMissingArguments{":517", "Missing arguments"};
constexpr Text kSeparator{"qvsyserr:2", ": "};
constexpr Text kPermissionDenied{"qvsyserr:16", "Permission denied"};

// Installs the label, which names the script too when there is one. False if that did not fit.
bool set_message_label(std::string_view who);

// The script's name and a separator; empty in a shell that prompts.
std::string script_prefix();

// Writes label, severity and `line`, which has its own newline.
void print_message(std::string_view who, Severity severity, std::string_view line);

// Each error reads "name: text"; each message is the text alone.
[[noreturn]] void fatal_error(std::string_view who, std::string_view name, Text text);
[[noreturn]] void fatal_message(std::string_view who, Text text);
void builtin_error(std::string_view who, std::string_view name, Text text);
void builtin_message(std::string_view who, Text text);
void warning_message(std::string_view who, Text text);

// What follows the message of a builtin error.
void fail_builtin();

void usage_error(std::string_view who, Text usage);
[[noreturn]] void usage_exit(std::string_view who, Text usage);

[[noreturn]] void out_of_memory();

// The value of the digits that the text begins with; without any, or with too many, the fatal
// "Bad number". The digits 8 and 9 count in base 8 too.
int parse_number(std::string_view text, int base = 10);

}  // namespace velmora::sh
