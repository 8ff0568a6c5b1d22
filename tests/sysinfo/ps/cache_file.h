// The cache of ps, as the tests make and expect it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/root.h"
#include "tests/support/scratch.h"

namespace velmora::test {

inline std::string cache_path() { return root_path("/etc/ps_data"); }

inline std::string word(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string device_entry(std::string name, std::uint32_t number) {
  name.resize(16);
  return name + word(number);
}

inline std::string user_entry(std::uint32_t uid, std::string name) {
  name.resize(8);
  return word(uid) + name;
}

inline void set_time_of(const std::string& path, std::time_t time) {
  set_times(path, {time}, {time});
}

// By default it is newer than anything that a test can change.
inline void plant_cache(const std::string& contents, std::time_t time = std::time(nullptr) + 3600) {
  make_file({cache_path(), contents});
  set_time_of(cache_path(), time);
}

}  // namespace velmora::test
