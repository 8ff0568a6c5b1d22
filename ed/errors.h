// The editor's numbered errors, and the two ways in which a command is abandoned.
#pragma once

#include <string>
#include <string_view>

#include "platform/interrupt.h"

namespace velmora::ed {

// Rows of the message table. A RegexError is the number of its row too.
enum class Error {
  PipeFailed = 0,
  ExpectingWrite = 1,
  BadMark = 2,
  CannotOpenInput = 3,
  BadFormatSpec = 4,
  NothingToUndo = 5,
  Restricted = 6,
  CannotCreate = 7,
  OutOfSpace = 8,
  CannotOpen = 9,
  CannotLink = 10,
  UnknownCommand = 12,
  NotFound = 13,
  OutOfRange = 15,
  BadNumber = 16,
  BadRange = 17,
  AddressCount = 18,
  IncompleteGlobal = 19,
  IllegalSuffix = 20,
  BadFileName = 21,
  NoSpaceAfterCommand = 22,
  ForkFailed = 23,
  FileNameTooLong = 24,
  Interrupt = 26,
  LineTooLong = 27,
  WriteFailed = 29,
  OutOfMemory = 30,
  TempFileTooBig = 31,
  TempFileFailed = 32,
  NestedGlobal = 33,
  GlobalTooLong = 34,
  NoMatch = 35,
  BadDelimiter = 36,
  ReplacementTooLong = 38,
  BadDestination = 39,
  BracketImbalance = 49,
  PatternTooLong = 50,
  CommandExpected = 52,
  TextCommandInG = 53,
  EndOfLineExpected = 54,
  NoRememberedReplacement = 55,
  NoRememberedCommand = 56,
  IllegalRedirection = 57,
  ConcurrentUpdate = 58,
  LowerCaseX = 60,
  EncryptionFailed = 63,
  NoEncryption = 64,
  TempFileNotEncrypted = 65,
  EnterKey = 66,
  IllegalSequence = 67,
};

// The text of a row, and the same after the label and its severity.
std::string_view text_of(Error row);
std::string labelled_text_of(Error row);

// Thrown to the command loop, which reports it. What the command has done so far stays done.
struct Failure {
  Error error;
};

[[noreturn]] void error(Error error);

// Thrown to the command loop, which acts on it.
struct Signalled {
  int signal;
};

// Called in every loop that may last, at a point where the buffer is whole, and after every wait.
inline void check_signals() {
  if (signal_noted()) [[unlikely]] {
    throw Signalled{take_noted_signal()};
  }
}

}  // namespace velmora::ed
