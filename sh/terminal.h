// Who has the terminal on descriptor 0, and with which modes. Requests that fail change nothing.
#pragma once

#include <sys/types.h>
#include <termios.h>

namespace velmora::sh {

// Starts job control if descriptor 0 is a terminal with a process group: the shell gets a group of
// its own, and can no longer be stopped from the keyboard.
void take_terminal();

// Ends job control: all is as it was before.
void release_terminal();

// Whether this process is the one that took the terminal.
bool manages_terminal();

// For a shell that stops itself: goes back to the group that it came from, and returns from there.
void leave_own_group();
void rejoin_own_group();

void tty_set_pgrp(pid_t group);

// Hands the terminal to `group` if `expected` has it, and gives 0; else gives the group that has,
// or -1 if descriptor 0 is no longer the terminal.
pid_t tty_give_pgrp(pid_t group, pid_t expected);

// The modes that a job has left become the shell's.
void adopt_terminal_modes();

// For a job that stops: gives its modes and puts the shell's in their place.
termios suspend_terminal_modes();
void resume_terminal_modes(termios job_modes);

}  // namespace velmora::sh
