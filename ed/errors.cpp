/*
 * Turns an error number into its message and severity, and throws errors on behalf of the
 * commands. The number is used directly as an index into a constant table, whose layout is checked
 * at compile time. What is thrown carries the number alone, and the text is looked up when someone
 * asks for it.
 */
#include "ed/errors.h"

#include "platform/message.h"

namespace velmora::ed {
namespace {

// A row repeats its own index so that the compiler can check it. Rows with an empty `id` and the
// text "-" have no Error of their own; they hold their place so that later rows keep their
// numbers. Rows 64 and 65 end in a newline of their own, unlike the others.
struct Message {
  std::size_t row;
  std::string_view id;
  std::string_view text;
  // Rows that give no severity are errors, so only the warnings spell theirs out.
  Severity severity = Severity::Error;
};

// clang-format off
constexpr Message msgtab[] = {
    { 0, ":162", "Write or open on pipe failed"},
    { 1, ":163", "Expecting `w'", Severity::Warning},
    { 2, ":164", "Mark not lower case ascii"},
    { 3, ":165", "Cannot open input file"},
    { 4, ":166", "KTD spec problem"},
    { 5, ":167", "Nothing to undo"},
    { 6, ":168", "Restricted shell"},
    { 7, ":169", "Cannot create output file"},
    { 8, ":170", "Filesystem out of space!"},
    { 9, ":171", "Cannot open file"},
    {10, ":172", "Cannot link"},
    {11, ":173", "Range endpoint too large"},
    {12, ":174", "Unknown command"},
    {13, ":175", "Search string not found"},
    {14, "", "-"},
    {15, ":176", "Line out of range"},
    {16, ":177", "Bad number"},
    {17, ":178", "Bad range"},
    {18, ":179", "Illegal address count"},
    {19, ":180", "Incomplete global expression"},
    {20, ":181", "Illegal suffix"},
    {21, ":182", "Illegal or missing filename"},
    {22, ":183", "No space after command"},
    {23, ":184", "fork() failed - try again"},
    {24, ":185", "Maximum of 64 characters in file names"},
    {25, ":186", "`\\digit' out of range"},
    {26, "qvlibc:6", "Interrupt"},
    {27, ":187", "Line too long"},
    {28, ":188", "Illegal character in input file"},
    {29, ":189", "Write error"},
    {30, ":190", "Out of memory for append"},
    {31, ":191", "Temp file too big"},
    {32, ":192", "I/O error on temp file"},
    {33, ":193", "Multiple globals not allowed"},
    {34, ":194", "Global too long"},
    {35, ":195", "No match"},
    {36, ":196", "Illegal or missing delimiter"},
    {37, "", "-"},
    {38, ":197", "Replacement string too long"},
    {39, ":198", "Illegal move destination"},
    {40, "", "-"},
    {41, ":199", "No remembered search string"},
    {42, ":200", "'\\( \\)' imbalance"},
    {43, ":201", "Too many `\\(' s"},
    {44, ":202", "More than two numbers given in '\\{ \\}'"},
    {45, ":203", "'\\}' expected"},
    {46, ":204", "First number exceeds second in '\\{ \\}'"},
    {47, ":205", "Incomplete substitute"},
    {48, ":206", "Newline unexpected"},
    {49, ":207", "'[ ]' imbalance"},
    {50, ":208", "Regular expression overflow"},
    {51, ":209", "Regular expression error"},
    {52, ":210", "Command expected"},
    {53, ":211", "a, i, or c not allowed in G"},
    {54, ":212", "End of line expected"},
    {55, ":213", "No remembered replacement string"},
    {56, ":214", "No remembered command"},
    {57, ":215", "Illegal redirection"},
    {58, ":216", "Possible concurrent update"},
    {59, "", "-"},
    {60, ":217", "The x command has become X (upper case)", Severity::Warning},
    {61, ":218", "'w' may destroy input file (due to `illegal char' read earlier)",
             Severity::Warning},
    {62, ":219", "'q' may lose data in buffer; 'w' may destroy input file", Severity::Warning},
    {63, ":220", "Encryption of string failed"},
    {64, ":221", "Encryption facility not available\n"},
    {65, ":222", "Cannot encrypt temporary file\n"},
    {66, ":223", "Enter key:"},
    {67, ":224", "Illegal byte sequence"},
};
// clang-format on

// Each row at its own number; the last Error has the last.
static_assert([] {
  // A row added, dropped or moved in the middle stops the build here, instead of shifting every
  // later message by one.
  for (std::size_t row = 0; row < std::size(msgtab); ++row) {
    if (msgtab[row].row != row) return false;
  }
  // The last Error is 67, so there must be 68 rows. An Error added after it has to be named here
  // in its place, or a missing row would go unnoticed.
  return std::size(msgtab) == static_cast<std::size_t>(Error::IllegalSequence) + 1;
}());

// The index is not checked at run time; the assertion above is what keeps every named Error inside
// the table. NoMatch, for example, is 35 and finds ":195".
const Message& message_of(Error row) { return msgtab[static_cast<std::size_t>(row)]; }

}  // namespace

// Both the catalogue reference and the built-in text are handed over. The result is a view and
// owns no text.
std::string_view text_of(Error row) { return gettxt(message_of(row).id, message_of(row).text); }

// The label depends on the row's severity, so the two warnings about q and w, say, are not
// labelled as errors. The joined text is returned by value, as it exists nowhere else.
std::string labelled_text_of(Error row) {
  return diagnostic_prefix(message_of(row).severity).append(text_of(row));
}

// This never returns, and callers rely on that: `begin_transfer`, for one, dereferences its
// destination straight after the test that calls this.
void error(Error error) { throw Failure{error}; }

}  // namespace velmora::ed
