/*
 * Translates between system numbers, host numbers and names by searching one table, in which the
 * index of an entry is its system number. Lookups by number index the table without a check, so
 * callers must keep to its range. Searches by name or host number give nothing when no entry fits.
 */
#include "platform/signals.h"

#include <algorithm>
#include <csignal>

#include "platform/catalog.h"

namespace velmora {
namespace {

using detail::kSignals;
using detail::Signal;

struct Synonym {
  std::string_view name;
  int host;
};

constexpr Synonym kSynonyms[] = {{"IOT", SIGABRT}, {"CHLD", SIGCHLD}, {"IO", SIGPOLL}};

const Signal& signal_at(int number) { return kSignals[static_cast<std::size_t>(number)]; }

std::optional<int> find_signal(const auto& key, auto field) {
  const auto found = std::ranges::find(kSignals, key, field);
  if (found == kSignals.end()) return std::nullopt;
  return static_cast<int>(found - kSignals.begin());
}

}  // namespace

int host_signal(int number) { return signal_at(number).host; }

int system_signal(int host_number) {
  // A host number without an entry is returned as it is.
  return find_signal(host_number, &Signal::host).value_or(host_number);
}

std::string_view signal_name(int number) { return signal_at(number).name; }

std::string_view signal_description(int number) {
  constexpr int kFirstText = 4;
  // Texts in the catalog start at message 4, so signal 1 is message 5; the table's own text serves
  // when none is found.
  return find_catalog_text("qvlibc", number + kFirstText).value_or(signal_at(number).description);
}

std::optional<int> signal_named(std::string_view name) {
  for (const Synonym& synonym : kSynonyms) {
    // A synonym goes through its host number: `CHLD` gives SIGCHLD, whose entry is `CLD`, number
    // 18.
    if (synonym.name == name) return system_signal(synonym.host);
  }
  return find_signal(name, &Signal::name);
}

}  // namespace velmora
