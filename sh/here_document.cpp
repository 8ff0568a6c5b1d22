/*
 * Keeps the bodies in files under /tmp, each removed when its record goes or by remove_heredocs.
 * The records form a list from newest to oldest, and each holds the process id of its file's
 * owner, so a forked child inherits the list but not the duty to remove. What a child may need for
 * longer gets a second name before the fork; the child then takes it over with adopt, or abandon
 * unlinks it if no child came.
 */
#include "sh/here_document.h"

#include <unistd.h>

#include <cstdint>

#include "platform/temporary.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/expand.h"
#include "sh/output.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/text.h"

namespace velmora::sh {
namespace {

constinit HereDocument* newest_document = nullptr;
constinit std::uint64_t tmp_serial = 0;

// Tries one name after another until `create` succeeds or fails for another reason than a name that
// is taken. Tells whether it succeeded.
bool with_next_name(std::string& name, auto create) {
  // The process id and the serial number are joined without a separator, so id 12 with serial 34
  // and id 123 with serial 4 both give /tmp/sh1234; the loop then goes on to the next serial.
  // `create` must leave the reason for a failure in errno.
  do {
    name = formatted("/tmp/sh%d%d", shell.my_pid, tmp_serial++);
    if (create(name.c_str())) return true;
  } while (errno == EEXIST);
  return false;
}

[[noreturn]] void transfer_failed(std::string_view line) {
  print_message(kShell, Severity::Error, line);
  shell_exit(kFailure);
}

std::string read_tmp_file(const char* path) {
  std::optional<std::string> text = read_to_end(checked_open(path).get());
  if (!text) transfer_failed(message_text(kReadError, path, strerror(errno)));
  return std::move(*text);
}

void write_tmp_file(const Descriptor& file, std::string_view text) {
  if (!write_all(file.get(), text)) transfer_failed(message_text(kWriteError, strerror(errno)));
}

// Writes the last of the text. Some file systems tell of a lost write only at the close.
void finish_tmp_file(Descriptor file, std::string_view text) {
  write_tmp_file(file, text);
  if (!file.close()) transfer_failed(message_text(kWriteError, strerror(errno)));
}

// Reads one line, without its newline. False if the end of input came before that.
bool read_line(InputSource& input, bool joined, bool strip_tabs, std::string& line) {
  const auto next = [&] { return joined ? input.read_joined_char() : input.read_char(); };
  input.print_ps2();
  line.clear();
  char c = next();
  while (strip_tabs && c == '\t') c = next();
  for (; c != '\n'; c = next()) {
    // read_joined_char has already looked past this backslash, so the character after it is taken
    // as it is. Of two backslashes before a newline, the second thus joins nothing, and the line
    // ends there.
    if (joined && c == '\\') line += std::exchange(c, input.read_char());
    if (c == kEndOfInput) return false;
    line += c;
  }
  return true;
}

}  // namespace

HereDocument::HereDocument(bool in_function)
    : in_function_(in_function), older_(std::exchange(newest_document, this)) {
  if (older_ != nullptr) older_->newer_ = this;
}

HereDocument::~HereDocument() {
  remove();
  // A record may leave from the middle of the list as well as from its head, where newest_document
  // has to move on instead.
  if (older_ != nullptr) older_->newer_ = newer_;
  (newer_ != nullptr ? newer_->older_ : newest_document) = older_;
}

// The commands in the body are run first, so that they meet none of these descriptors.
Descriptor HereDocument::open() const {
  if (!expands_) return checked_open(path());
  const StackScope scope;
  const std::string_view body = expand_heredoc(read_tmp_file(path()));
  if (shell_flags.trace) print_string(body);
  // The destructor of this record unlinks the expanded copy on return, but the descriptor opened
  // just before can still read it. Until then the copy is in the list, where remove_heredocs finds
  // it too.
  HereDocument expanded(false);
  finish_tmp_file(expanded.create(), body);
  return checked_open(expanded.path());
}

Descriptor HereDocument::create() {
  std::string name;
  Descriptor file;
  const auto create_at = [&](const char* path) {
    file = create_exclusively(path);
    return static_cast<bool>(file);
  };
  if (!with_next_name(name, create_at)) fatal_error(kShell, name, kCannotCreateFile);
  own(name);
  return file;
}

// Zero means that there is no file to remove. After a fork the copied owner_ still names the
// parent, so it stops matching once shell.my_pid is the child's.
bool HereDocument::is_owned() const { return owner_ != 0 && owner_ == shell.my_pid; }

void HereDocument::own(std::string_view path) {
  path_ = path;
  owner_ = shell.my_pid;
}

void HereDocument::remove() {
  if (!is_owned()) return;
  unlink(path());
  owner_ = 0;
}

void read_heredoc(InputSource& input, const PendingHereDocument& pending) {
  HereDocument& document = *pending.document;
  const std::span<char> marked_word = expand_string(pending.end_word);
  // Found out before the marks are stripped from the word. The answer also decides whether
  // read_line joins lines at a backslash.
  document.expands_ = !is_one_of(kQuoteMark, as_text(marked_word));
  // The lines lose their leading tabs under strip_tabs, so the end word must too, or no line could
  // equal it.
  std::string_view end_word = strip_backslashes(marked_word);
  while (pending.strip_tabs && end_word.starts_with('\t')) end_word.remove_prefix(1);

  // Under option n the body is still read up to its end word, so that its lines are not taken for
  // commands, but nothing is written.
  Descriptor file = shell_flags.no_execute ? Descriptor() : document.create();
  std::string unwritten;
  for (std::string line;
       read_line(input, document.expands_, pending.strip_tabs, line) && line != end_word;) {
    if (!file) continue;
    unwritten.append(line).push_back('\n');
    if (unwritten.size() >= kBlockSize) write_tmp_file(file, std::exchange(unwritten, {}));
  }
  if (file) finish_tmp_file(std::move(file), unwritten);
}

bool owns_heredocs() {
  const HereDocument* each = newest_document;
  while (each != nullptr && !each->is_owned()) each = each->older_;
  return each != nullptr;
}

void remove_heredocs() {
  for (HereDocument* each = newest_document; each != nullptr; each = each->older_) each->remove();
}

SharedHereDocuments::SharedHereDocuments(std::span<HereDocument* const> documents,
                                         Outliving outliving) {
  if (outliving == Outliving::None) return;
  for (HereDocument* document : documents) {
    // Those of functions are left to the loop below, or they could be shared twice.
    if (!document->in_function_) share(*document);
  }
  // If only the parent may end first, just the files that it owns are at risk. A background child
  // may outlive the owners of the others too, so all are shared.
  for (HereDocument* each = newest_document; each != nullptr; each = each->older_) {
    const bool endangered = outliving == Outliving::All || each->is_owned();
    if (each->in_function_ && endangered) share(*each);
  }
}

// Without a second name the child makes do with the first.
void SharedHereDocuments::share(HereDocument& document) {
  std::string name;
  if (with_next_name(name, [&](const char* path) { return link(document.path(), path) == 0; })) {
    names_.emplace_back(&document, std::move(name));
  }
}

// own records shell.my_pid, so the child must have its own id there first, or it would not count
// as the owner of these names.
void SharedHereDocuments::adopt() const {
  for (const auto& [document, name] : names_) document->own(name);
}

// No record owns the second names yet, so remove_heredocs would leave them behind.
void SharedHereDocuments::abandon() const {
  for (const auto& [document, name] : names_) unlink(name.c_str());
}

void set_tmp_name() { tmp_serial = 0; }

}  // namespace velmora::sh
