// The exit statuses of su, by the step that failed.
#pragma once

namespace velmora::su {

constexpr int kRefused = 1;
constexpr int kBadPassword = 2;
constexpr int kNoSetgid = 3;
constexpr int kNoGroupsOrMemory = 4;
constexpr int kNoSetuid = 5;
constexpr int kNoDirectory = 6;
constexpr int kNoProgram = 7;

}  // namespace velmora::su
