// The exit statuses of find, beside those that it passes on from cpio.
#pragma once

namespace velmora::find {

constexpr int kFailure = 1;
constexpr int kNoAnswer = 2;    // the input ended at a question of -ok
constexpr int kCpioLost = 255;  // cpio could not be started, or was killed

}  // namespace velmora::find
