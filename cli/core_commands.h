#pragma once
// The commands of veskarin-cli that need only the core library: load, calib, curve,
// write-fap.

#include <string>
#include <string_view>
#include <vector>

namespace veskarin::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBadInput = 3;

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);  // the arguments after the command name
};

// The command of that name, or null.
const Command* FindCoreCommand(std::string_view name);

}  // namespace veskarin::cli
