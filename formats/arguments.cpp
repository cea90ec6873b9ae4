#include "formats/arguments.h"

#include <strings.h>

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
    for (std::string& arg : args)
        if (!Apply(arg, given)) rest.push_back(std::move(arg));
    args = std::move(rest);
    return given;
}

void WipePasswordArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const ConnectionArgument a = ReadConnectionArgument(argv[i]);
        if (a.setting == ConnectionSetting::Password)
            std::memset(argv[i] + (a.value.data() - argv[i]), 'x', a.value.size());
    }
}

}  // namespace veskarin
