// The settings of su, from its defaults file.
#pragma once

#include <optional>
#include <string>

namespace velmora::su {

struct Settings {
  std::optional<std::string> Sulog;    // the file that every attempt is logged to
  std::optional<std::string> Console;  // the device that is told of a switch to the super-user
  std::string Path;
  std::string Supath;
  bool Setsupath = false;  // the super-user gets Supath without "-" too
  bool Initgroups = false;
};

// Ends the command if the file can be opened but not read.
Settings read_settings();

}  // namespace velmora::su
