// What the shell's fuzz targets share. Run them with -close_fd_mask=2, or drown in messages.
#pragma once

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/charset.h"
#include "sh/evaluate.h"
#include "sh/exit.h"
#include "sh/memory.h"
#include "sh/positional.h"
#include "sh/startup.h"
#include "sh/state.h"

namespace velmora::sh {

// Takes the place of the real one at link time, so that no input can start a process.
std::string command_subst(std::string_view text) { return std::string(text) + '\n'; }

// Calls `use` in a shell that runs nothing, makes no files, and survives its errors.
int fuzz(const std::uint8_t* data, std::size_t size, auto use) {
  static char* environment[] = {const_cast<char*>("PATH=/nowhere"), const_cast<char*>("HOME=/h"),
                                const_cast<char*>("IFS= :\303\251"), nullptr};
  if (shell.script_name == nullptr) {
    set_up_process(environment);
    set_locale(LC_CTYPE, "C.UTF-8");
    shell.script_name = "fuzz";
    positional().words = {environment + 1, 2};
    shell_flags = {.no_execute = true, .tilde = true, .tty = true};
  }
  try {
    const StackScope scope;
    use(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const CommandAbandoned&) {  // refusing the input is no fault
  }
  return 0;
}

}  // namespace velmora::sh
