// The system's signal numbers and names, which are not the host's.
//
// Whatever a user sees or types is a system number; whatever goes to the kernel is a host number.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// The system's signals are 1 to 31; 0 is no signal, and is named "EXIT".
constexpr int kSignalCount = 32;

// The host's number for one of the system's, which must be below kSignalCount.
int host_signal(int number);

// The system's number for one of the host's. One that the system lacks is a real-time signal, and
// keeps its number, which is kSignalCount or more.
int system_signal(int host_number);

// The name without "SIG", and what the signal means; `number` must be below kSignalCount.
std::string_view signal_name(int number);
std::string_view signal_description(int number);

// The system's number for a name without "SIG".
std::optional<int> signal_named(std::string_view name);

}  // namespace velmora
