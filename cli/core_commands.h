#pragma once
// The commands of veskarin-cli that need only the core library: load, calib, curve,
// write-fap.

#include <span>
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

// check FILE...: the response rules of every channel epoch of each file, one line per
// finding (file, NET.STA.LOC.CHA, start, rule, error or warning, message, by TABs).  kExitOk
// when no finding is an error, kExitFindings when one is, kExitBadInput when a file cannot be
// read (its message on stderr).
inline constexpr int kExitFindings = 4;
int RunFileCheck(const std::vector<std::string>& files);

// The command of `table` named `name`, or null.
const Command* FindCommandIn(std::span<const Command> table, std::string_view name);

// The command of that name, or null.
const Command* FindCoreCommand(std::string_view name);

}  // namespace veskarin::cli
