#pragma once
// The family of a response text: pole-zero text, or a FAP table with KVQ or GSE2 amplitudes.

namespace veskarin {

// FapGse2 exists only between reading a file and reformatting its text: inside the program a
// table's amplitudes are KVQ amplitudes.
enum class FileFormat {
    Sac = 0,
    FapKvq = 1,
    FapGse2 = 2,
};

}  // namespace veskarin
