#pragma once
// The process's own command line: the connection settings it may give and the wiping of the
// password it carries, and the keeping of secrets out of core dumps.  The window program, its
// first start and the companion read the connection arguments here alone, so all take the
// same forms.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veskarin {

// The connection settings an argument can give: "odbc=SOURCE", "user=NAME",
// "password=SECRET", the name before "=" in any letter case, the value everything after it
// (possibly empty).
enum class ConnectionSetting { None, DataSource, User, Password };

struct ConnectionArgument {
    ConnectionSetting setting = ConnectionSetting::None;
    std::string_view value;  // a view into the argument; empty for None
};

// What `arg` gives, if it is a connection argument.
ConnectionArgument ReadConnectionArgument(std::string_view arg);
inline bool IsConnectionArgument(std::string_view arg) {
    return ReadConnectionArgument(arg).setting != ConnectionSetting::None;
}

// The connection a command line gives; a setting given twice is the later one.
struct ConnectionArguments {
    std::optional<std::string> dataSource, user, password;

    bool operator==(const ConnectionArguments&) const = default;
};

// The connection arguments among `args` (without the program's name).
ConnectionArguments ReadConnectionArguments(std::span<const std::string> args);
// The same, taken out of `args`: the other arguments stay, in their order.
ConnectionArguments TakeConnectionArguments(std::vector<std::string>& args);

// Overwrites the value of every "password=" argument (letter case ignored) with "x"s, so
// that the process list shows it no longer than the start takes.  Read the arguments first.
void WipePasswordArguments(int argc, char** argv);

// The arguments, the program's name first, read, then their passwords wiped in `argv`: what
// both programs' main does first, so the process list shows a password for as short a time
// as the start of the process takes.
std::vector<std::string> TakeArguments(int argc, char** argv);

// No core dump of this process, and no other process of the user's reading its memory: a
// dump would hold the password and the rows in hand.  Sets the core size limit to 0 and the
// process not dumpable (which also keeps debuggers of the same user out).
void KeepOutOfCoreDumps();

// Overwrites every byte `text` holds, its spare capacity too, then empties it.  For
// passwords once they are passed on: the overwrite is one the compiler keeps.
void WipeSecret(std::string& text);

}  // namespace veskarin
