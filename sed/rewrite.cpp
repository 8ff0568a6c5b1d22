/*
 * Builds the line that an s or y command makes, in a Space of the caller's, and leaves the old
 * line alone. A substitution steps the expression to the wanted occurrence, then alternates
 * between copying unmatched text and expanding the replacement, with the Match carrying the
 * position along. A transliteration maps bytes through a table and turns to a list of pairs for
 * longer characters. Text beyond the capacity of the Space is dropped there and shows up only when
 * the caller trims it.
 */
#include "sed/rewrite.h"

#include <algorithm>

#include "platform/charset.h"

namespace velmora::sed {
namespace {

void build_subst(const Substitution& substitution, std::string_view line, const Match& match,
                 Space& result) {
  for (const ReplacementPiece& piece : substitution.replacement) {
    result.append(piece.text);
    if (piece.group == ReplacementPiece::kWholeMatch) {
      result.append(line.substr(match.loc1, match.loc2 - match.loc1));
    } else if (piece.group) {
      // Groups count from 1 in the script but from 0 in the match, so \1 reads groups[0].
      result.append(match.groups[*piece.group - 1]);
    }
  }
}

std::string_view counterpart(const Transliteration& transliteration, std::string_view character) {
  if (character.size() == 1) {
    // A reference, because the returned view points into the table; a local copy would be gone by
    // then.
    const char& entry = transliteration.table[static_cast<unsigned char>(character.front())];
    if (entry != Transliteration::kSeePairs) return {&entry, 1};
  }
  const auto& pairs = transliteration.pairs;
  const auto pair = std::ranges::find(pairs, character, &Transliteration::Pair::source);
  return pair == pairs.end() ? character : pair->destination;
}

}  // namespace

Outcome substitute(const Substitution& substitution, std::string_view line, Match& match,
                   Space& result) {
  Regex& expression = *substitution.expression;
  if (!expression.step(line, match)) return Outcome::NoMatch;
  // For occurrence 3 this steps twice past the first match; for kEvery, which is 0, it does not
  // run.
  for (std::int64_t count = 1; count < substitution.occurrence; ++count) {
    if (!expression.step(line, match.loc2, match)) return Outcome::TooFewMatches;
  }

  // Cleared only once a match is certain, so the two early returns leave `result` as it was.
  result.clear();
  std::size_t copied = 0;
  do {
    result.append(line.substr(copied, match.loc1 - copied));
    build_subst(substitution, line, match, result);
    copied = match.loc2;
  } while (substitution.occurrence == Substitution::kEvery && expression.step(line, copied, match));
  result.append(line.substr(copied));
  return Outcome::Replaced;
}

void transliterate(const Transliteration& transliteration, std::string_view line, Space& result) {
  // Without pairs the table changes only bytes that are whole characters wherever they stand.
  if (transliteration.pairs.empty() && encoding() != Encoding::Euc) {
    result.assign(line);
    for (char& byte : result.bytes()) {
      byte = transliteration.table[static_cast<unsigned char>(byte)];
    }
    return;
  }
  result.clear();
  while (!line.empty()) result.append(counterpart(transliteration, take_character(line)));
}

}  // namespace velmora::sed
