#pragma once
// The family of a response text: pole-zero text, or a FAP table with KVQ or GSE2 amplitudes.

#include <optional>
#include <string_view>

namespace veskarin {

// FapGse2 exists only between reading a file and reformatting its text: inside the program a
// table's amplitudes are KVQ amplitudes.
enum class FileFormat {
    Sac = 0,
    FapKvq = 1,
    FapGse2 = 2,
};

// The family a name gives, as the companion's --format and the sample list write it: "sac",
// "fap-kvq" or "fap-gse2"; none for any other name.
constexpr std::optional<FileFormat> FileFormatNamed(std::string_view name) {
    if (name == "sac") return FileFormat::Sac;
    if (name == "fap-kvq") return FileFormat::FapKvq;
    if (name == "fap-gse2") return FileFormat::FapGse2;
    return std::nullopt;
}

}  // namespace veskarin
