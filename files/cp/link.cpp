// ln: hard and symbolic links.

#include <unistd.h>

#include <utility>

#include "files/cp/actions.h"
#include "files/cp/transfer.h"
#include "platform/deferred_signals.h"
#include "platform/temporary.h"

namespace velmora::cp {
namespace {

bool link_failed(const Transfer& transfer) {
  if (errno == EXDEV) {
    return refuse(":336:%s and %s are on different file systems\n", transfer.source,
                  transfer.target);
  }
  return refuse(":337:Cannot link %s to %s: %s\n", transfer.source, transfer.target,
                strerror(errno));
}

// Makes the link under a name that begins with `prefix`, and puts it in the old target's place.
bool replace_by_link(const Transfer& transfer, const std::string& prefix) {
  std::optional<std::string> name = create_with_random_name(
      prefix, [&](const char* path) { return link(transfer.source.c_str(), path) == 0; });
  if (!name) return link_failed(transfer);
  return TemporaryName(std::move(*name)).rename_to(transfer.target.c_str()) ||
         failed(kCannotUnlink, transfer.target);
}

// In a sticky directory, a link to another user's file could be neither renamed nor removed again.
bool link_would_stick(const Transfer& transfer) {
  const std::optional<struct stat> parent = check_parent(transfer.target);
  return parent && (parent->st_mode & S_ISVTX) != 0 && transfer.source_status.st_uid != geteuid();
}

bool replace_from_own_directory(const Transfer& transfer) {
  const std::optional<std::string> own = create_with_random_name(
      replacement_prefix(transfer), [](const char* path) { return mkdir(path, S_IRWXU) == 0; });
  if (!own) return link_failed(transfer);
  const bool replaced = replace_by_link(transfer, *own + '/');
  rmdir(own->c_str());
  return replaced;
}

}  // namespace

bool link_file(const std::string& source, const std::string& target, const Options& options) {
  if (options.sflg) {
    const std::optional<std::string> name = final_name(source, target, options);
    return name && (symlink(source.c_str(), name->c_str()) == 0 || failed(kCannotCreate, *name));
  }
  const std::optional<Transfer> transfer = check_target(source, target, options);
  if (!transfer || !check_replaceable(*transfer)) return false;
  if (S_ISDIR(transfer->source_status.st_mode)) return refuse(kIsDirectory, source);
  if (!transfer->target_exists) {
    return link(source.c_str(), transfer->target.c_str()) == 0 || link_failed(*transfer);
  }
  const DeferredSignals deferred;  // until no file is left under a temporary name
  return link_would_stick(*transfer) ? replace_from_own_directory(*transfer)
                                     : replace_by_link(*transfer, replacement_prefix(*transfer));
}

}  // namespace velmora::cp
