#include "sh/here_document.h"

#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/temporary.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/expand.h"
#include "sh/state.h"
#include "sh/text.h"

namespace velmora::sh {
namespace {

constinit HereDocument* newest_document = nullptr;
constinit std::uint64_t tmp_serial = 0;

// Tries one name after another until `create` succeeds or fails for another reason than a name that
// is taken. Tells whether it succeeded.
bool with_next_name(std::string& name, auto create) {
  do {
    name = formatted("/tmp/sh%d%d", shell.my_pid, tmp_serial++);
    if (create(name.c_str())) return true;
  } while (errno == EEXIST);
  return false;
}

Descriptor create_tmp_file(std::string& name) {
  Descriptor file;
  const auto create = [&](const char* path) {
    file = create_exclusively(path);
    return static_cast<bool>(file);
  };
  if (!with_next_name(name, create)) fatal_error(kShell, name, kCannotCreateFile);
  return file;
}

// Adds one line to `body`, without its newline. False if the end of input came before that.
bool read_line(InputSource& input, bool joined, bool strip_tabs, std::string& body) {
  const auto next = [&] { return joined ? input.read_joined_char() : input.read_char(); };
  input.print_ps2();
  char c = next();
  while (strip_tabs && c == '\t') c = next();
  for (; c != '\n'; c = next()) {
    if (joined && c == '\\') body += std::exchange(c, input.read_char());
    if (c == kEndOfInput) return false;
    body += c;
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
  if (older_ != nullptr) older_->newer_ = newer_;
  (newer_ != nullptr ? newer_->older_ : newest_document) = older_;
}

void HereDocument::own(std::string_view path) {
  path_ = path;
  owner_ = shell.my_pid;
}

void HereDocument::remove() {
  if (owner_ == 0 || owner_ != shell.my_pid) return;
  unlink(path());
  owner_ = 0;
}

void read_heredoc(InputSource& input, const PendingHereDocument& pending) {
  HereDocument& document = *pending.document;
  const std::span<char> marked_word = expand_string(pending.end_word);
  document.expands_ = !has_char(kQuoteMark, as_text(marked_word));
  std::string_view end_word = strip_backslashes(marked_word);
  while (pending.strip_tabs && end_word.starts_with('\t')) end_word.remove_prefix(1);

  Descriptor file;
  if (!shell_flags.no_execute) {
    std::string name;
    file = create_tmp_file(name);
    document.own(name);
  }

  std::string body;
  for (bool more = true; more;) {
    const std::size_t start = body.size();
    more = read_line(input, document.expands_, pending.strip_tabs, body) &&
           std::string_view(body).substr(start) != end_word;
    if (more) {
      body += '\n';
    } else {
      body.resize(start);
    }
    if (more && body.size() < kBlockSize) continue;
    if (file) write_tmp_file(file, body);
    body.clear();
  }
}

void remove_heredocs(HereDocuments which) {
  for (HereDocument* each = newest_document; each != nullptr; each = each->older_) {
    if (which == HereDocuments::All || !each->in_function_) each->remove();
  }
}

SharedHereDocuments::SharedHereDocuments(std::span<HereDocument* const> documents,
                                         Outliving outliving) {
  if (outliving == Outliving::None) return;
  for (HereDocument* document : documents) {
    if (!document->in_function_) share(*document);
  }
  for (HereDocument* each = newest_document; each != nullptr; each = each->older_) {
    const bool endangered = outliving == Outliving::All || each->owner_ == shell.my_pid;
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

void SharedHereDocuments::adopt() const {
  for (const auto& [document, name] : names_) document->own(name);
}

void SharedHereDocuments::abandon() const {
  for (const auto& [document, name] : names_) unlink(name.c_str());
}

void set_tmp_name() { tmp_serial = 0; }

Descriptor create_nameless_tmp_file() {
  std::string name;
  Descriptor file = create_tmp_file(name);
  unlink(name.c_str());
  return file;
}

void write_tmp_file(const Descriptor& file, std::string_view text) {
  if (write_all(file.get(), text)) return;
  print_message(kShell, Severity::Error, message_text(kWriteError, strerror(errno)));
  shell_exit(kFailure);
}

}  // namespace velmora::sh
