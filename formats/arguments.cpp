/*
 * Recognises connection settings among command-line arguments and limits how long a password stays
 * readable in memory. ReadConnectionArgument does the matching for the rest, returning a view into
 * the argument, so values have to be copied before the argument is moved or wiped. TakeArguments
 * keeps to that order for argv, and TakeConnectionArguments for a vector of strings.
 */
#include "formats/arguments.h"

#include <sodium.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstring>

namespace veskarin {

ConnectionArgument ReadConnectionArgument(std::string_view arg) {
    static constexpr struct {
        std::string_view name;
        ConnectionSetting setting;
    } kNames[] = {
        {"odbc=", ConnectionSetting::DataSource},
        {"user=", ConnectionSetting::User},
        {"password=", ConnectionSetting::Password},
    };
    // The length is tested first because a view need not end in a null byte. "PassWord=abc"
    // matches the nine characters of "password=" and yields "abc".
    for (const auto& n : kNames)
        if (arg.size() >= n.name.size() &&
            strncasecmp(arg.data(), n.name.data(), n.name.size()) == 0)
            return {n.setting, arg.substr(n.name.size())};
    return {};
}

namespace {

// Puts what `arg` gives into `into`; false when it is no connection argument.
bool Apply(std::string_view arg, ConnectionArguments& into) {
    const ConnectionArgument a = ReadConnectionArgument(arg);
    switch (a.setting) {
    case ConnectionSetting::None: return false;
    case ConnectionSetting::DataSource: into.dataSource.emplace(a.value); break;
    case ConnectionSetting::User: into.user.emplace(a.value); break;
    case ConnectionSetting::Password: into.password.emplace(a.value); break;
    }
    return true;
}

}  // namespace

ConnectionArguments ReadConnectionArguments(std::span<const std::string> args) {
    ConnectionArguments given;
    for (const std::string& arg : args) Apply(arg, given);
    return given;
}

ConnectionArguments TakeConnectionArguments(std::vector<std::string>& args) {
    ConnectionArguments given;
    std::vector<std::string> rest;
    for (std::string& arg : args) {
        // Apply copies the value out, so the argument is still whole for the second reading, and
        // it is moved only when it was not taken.
        if (!Apply(arg, given))
            rest.push_back(std::move(arg));
        else if (ReadConnectionArgument(arg).setting == ConnectionSetting::Password)
            WipeSecret(arg);  // the password now lives in `given` alone
    }
    args = std::move(rest);
    return given;
}

void WipePasswordArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const ConnectionArgument a = ReadConnectionArgument(argv[i]);
        // The view is read-only, so its offset is applied to argv[i] to reach the writable bytes.
        // The length stays the same and the terminating null is untouched.
        if (a.setting == ConnectionSetting::Password)
            std::memset(argv[i] + (a.value.data() - argv[i]), 'x', a.value.size());
    }
}

std::vector<std::string> TakeArguments(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    WipePasswordArguments(argc, argv);
    return args;
}

void KeepOutOfCoreDumps() {
    // Soft and hard limit are both 0, so an unprivileged process cannot raise it again.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void WipeSecret(std::string& text) {
    // The whole buffer, as a shorter value once held there may have left bytes past the end.
    text.resize(text.capacity());
    // Growing to the capacity does not reallocate, so this clears the very buffer that held the
    // secret.
    sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace veskarin
