// ls, kc: list files and the contents of directories.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ls/gather.h"
#include "ls/options.h"
#include "ls/order.h"
#include "ls/printer.h"
#include "platform/command.h"
#include "platform/path.h"
#include "platform/writer.h"

namespace velmora::ls {
namespace {

struct Directory {
  std::string path;
  FileId id;
  std::size_t depth = 0;  // below the operand
};

struct Lister {
  const Options& options;
  Writer& out;
  Gatherer gatherer{options, out};
  Printer printer{options, out};
  // The directories still to be listed, the next one last. A directory is printed whole and in
  // order before any of its subdirectories, which is why this is no TreeWalk.
  std::vector<Directory> pending;
};

void note_subdirectories(Lister& lister, const Directory& parent, std::span<const Entry> entries) {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!entry->is_directory() || entry->name == "." || entry->name == "..") continue;
    lister.pending.push_back(
        {joined_path(parent.path, entry->name), entry->status->id, parent.depth + 1});
  }
}

void pdirectory(Lister& lister, const Directory& directory, bool title) {
  const Options& options = lister.options;
  if (title) lister.printer.title(directory.path);
  std::optional<List> list = lister.gatherer.rddir(directory.path);
  if (!list) return;
  if (!options.fflg) sort_entries(list->entries, options);
  if (options.Rflg) note_subdirectories(lister, directory, list->entries);
  const bool total = options.lflg || options.sflg;
  lister.printer.pem(list->entries, list->filewidth,
                     total ? std::optional(list->tblocks) : std::nullopt);
}

// Lists a directory operand, and with -R all directories below it.
void list_tree(Lister& lister, const Entry& operand, bool title) {
  std::vector<FileId> ancestors;
  lister.pending = {{std::string(operand.name), operand.status->id}};
  while (!lister.pending.empty() && lister.out.error() == 0) {
    const Directory directory = std::move(lister.pending.back());
    lister.pending.pop_back();
    ancestors.resize(directory.depth);
    if (std::ranges::find(ancestors, directory.id) != ancestors.end()) {
      lister.gatherer.refuse_directory(directory.path, ELOOP);
      continue;
    }
    ancestors.push_back(directory.id);
    pdirectory(lister, directory, title || directory.depth > 0);
  }
}

// How many of the sorted operands are printed themselves, rather than their entries.
std::size_t count_files(std::span<const Entry> operands, const Options& options) {
  if (options.fflg) return 0;
  if (options.dflg) return operands.size();
  return static_cast<std::size_t>(std::ranges::find_if(operands, &Entry::is_directory) -
                                  operands.begin());
}

int run(Arguments arguments) {
  const auto [options, names] = parse_command_line(arguments);
  Writer out = Writer::standard_output();
  Lister lister{options, out};

  List list = lister.gatherer.operands(names);
  const std::span operands(list.entries);
  sort_operands(operands, options);
  const std::size_t files = count_files(operands, options);
  lister.printer.pem(operands.first(files), list.filewidth);
  for (const Entry& operand : operands.subspan(files)) list_tree(lister, operand, names.size() > 1);
  return out.finish() && !lister.gatherer.failed() ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::ls

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = ls::command_name()}, argc, argv, ls::run);
}
