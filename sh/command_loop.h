// The outer loop: prompt, read one command, run it.
#pragma once

#include <string_view>

#include "platform/descriptor.h"

namespace velmora::sh {

enum class Errors {
  EndShell,    // unless it is interactive
  EndProfile,  // and the shell goes on with its start
};

// These return at the end of their input.
void run_command_string(std::string_view commands);
void run_standard_input();
void run_command_file(Descriptor file, std::string_view name, Errors errors = Errors::EndShell);

// Decides, from the options and the descriptors as they now are, whether the shell is interactive.
void interactive_setup();

}  // namespace velmora::sh
