#pragma once
// Whole files read and written by the tests, byte for byte.

#include <fstream>
#include <sstream>
#include <string>

namespace veskarin::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace veskarin::test
