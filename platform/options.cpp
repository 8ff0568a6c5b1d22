/*
 * Scans option words letter by letter. getopt keeps its place in a cluster such as "-ab" between
 * calls, and takes the next word only when the cluster is used up.
 */
#include "platform/options.h"

#include <utility>

#include "platform/message.h"

namespace velmora {

char OptionParser::getopt() {
  if (*cluster_ == '\0') {
    const std::string_view word = rest_.empty() ? "" : rest_.front();
    if (word.size() < 2 || word.front() != '-') return kEnd;
    const char* const cluster = take_word(rest_) + 1;
    if (word == "--") return kEnd;
    cluster_ = cluster;
  }

  const char letter = optopt_ = *cluster_++;
  const std::size_t place = letters_.find(letter);
  // A colon is in `letters_` only as a marker, so finding it there does not make it an option.
  if (letter == ':' || place == std::string_view::npos) {
    return refuse("qvlibc:1:Illegal option -- %c\n", letter);
  }
  if (!letters_.substr(place + 1).starts_with(':')) return letter;

  if (*cluster_ == '\0' && rest_.empty()) {
    return refuse("qvlibc:2:Option requires an argument -- %c\n", letter);
  }
  // With "o:", both "-ofile" and "-o file" give "file"; the former also empties the cluster.
  optarg_ = *cluster_ != '\0' ? std::exchange(cluster_, "") : take_word(rest_);
  return letter;
}

void OptionParser::skip_lone_dash() {
  if (!rest_.empty() && std::string_view(rest_.front()) == "-") take_word(rest_);
}

char OptionParser::refuse(std::string_view reference, char letter) {
  if (!quiet_) pfmt(Severity::Error, reference, letter);
  failed_ = true;
  return kBad;
}

}  // namespace velmora
