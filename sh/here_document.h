// The temporary files that hold the bodies of here-documents.
//
// A body is read into its file when the line that names it has ended. The file goes with the tree
// that it belongs to, or at the shell's end; only the process that made a name removes it.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "sh/input.h"

namespace velmora::sh {

class HereDocument {
 public:
  explicit HereDocument(bool in_function);
  HereDocument(const HereDocument&) = delete;
  HereDocument& operator=(const HereDocument&) = delete;
  ~HereDocument();

  // Empty before the body is read, and under option n.
  const char* path() const { return path_.c_str(); }

  // Whether the body is to be expanded, as it is unless the end word was quoted.
  bool expands() const { return expands_; }

  // A descriptor for reading the body, expanded anew each time. Every failure is fatal.
  Descriptor open() const;

 private:
  friend class SharedHereDocuments;
  friend void read_heredoc(InputSource&, const struct PendingHereDocument&);
  friend bool owns_heredocs();
  friend void remove_heredocs();

  Descriptor create();
  bool is_owned() const;
  void own(std::string_view path);
  void remove();

  std::pmr::string path_{heap_memory()};
  pid_t owner_ = 0;
  bool expands_ = true;
  bool in_function_;
  HereDocument* newer_ = nullptr;  // all that exist are linked, for the shell's end
  HereDocument* older_;
};

struct PendingHereDocument {
  HereDocument* document;
  std::string_view end_word;
  bool strip_tabs;
};

void read_heredoc(InputSource& input, const PendingHereDocument& pending);

// Whether this process has files to remove.
bool owns_heredocs();

// For a process that is about to end, or to become another program.
void remove_heredocs();

// Which processes may end before a child does.
enum class Outliving {
  None,    // its parent waits for it
  Parent,  // the writer of a pipe
  All,     // a child in the background
};

// Second names for the files that a child may need after the first have been removed.
class SharedHereDocuments {
 public:
  // Before the fork: for the documents of the child's command, and those of the functions that it
  // might call.
  SharedHereDocuments(std::span<HereDocument* const> documents, Outliving outliving);

  void adopt() const;    // in the child
  void abandon() const;  // if there is none

 private:
  void share(HereDocument& document);

  std::vector<std::pair<HereDocument*, std::string>> names_;
};

// Starts the serial numbers in the files' names anew, for a new process.
void set_tmp_name();

}  // namespace velmora::sh
