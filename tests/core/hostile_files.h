#pragma once
// Response files that cannot be right, one of each kind of fault and of every format: each is
// refused with its message wherever it enters (the window's load and store, the companion's
// blocks, load and store), and nothing of it reaches the database.

#include <string>
#include <vector>

#include "tests/core/test_files.h"

namespace veskarin::test {

struct HostileFile {
    const char* name;
    const char* fileName;
    std::string content;
    const char* format;  // the family of a header-less file ("sac", "fap-kvq"); "" for none
    const char* fault;   // a part of the refusal that names the field and the fault
    bool loads;          // a header without a body loads its fields; only the store refuses
};

inline std::string HashSac(const std::string& body,
                           const std::string& time = "2005.01.01 00:00:00") {
    return "# Station ABC\n# Channel BHZ\n# Network XX\n# Location 00\n# Time " + time + "\n" +
           body;
}

// A pole-zero body under the program's asterisk header, whose start is year,day,time.
inline std::string AsteriskSac(const std::string& body, const std::string& start) {
    return "* ****************************\n* Network           : XX\n"
           "* Station           : ABC\n* Component         : BHZ\n"
           "* Location          : 00\n* Start             : " +
           start + "\n* ****************************\n" + body;
}

// A table under a CAL2 header: GSE2 amplitudes, turned into KVQ ones on reading.
inline std::string Cal2Fap(const std::string& rows) {
    return "CAL2 ABC   BHZ                                           2005.01.02 03:04:05\r\n"
           "FAP2 0  C               3   GSE2 FAP Triplets 3\r\n" +
           rows;
}

// The IRIS inventory of one channel with its NormalizationFactor element replaced.
inline std::string StationXmlWithFactor(const std::string& element) {
    std::string xml = ReadFile(VESKARIN_STATIONXML "/IRIS_single_channel_with_response.xml");
    const std::string factor = "<NormalizationFactor>72698900</NormalizationFactor>";
    const std::size_t at = xml.find(factor);
    if (at != std::string::npos) xml.replace(at, factor.size(), element);
    return xml;
}

inline std::vector<HostileFile> HostileFiles() {
    std::string bytes;
    for (int i = 0; i < 2048; ++i) bytes.push_back(static_cast<char>((i * 7919) & 0xFF));
    const char* notFinite = "не конечное число";
    return {
        {"constant nan", "nan.sac", HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT nan\n"), "",
         "CONSTANT: не конечное число", false},
        {"constant 1e400", "big.sac", HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 1e400\n"), "",
         "CONSTANT: не конечное число", false},
        {"constant 0", "zero.sac", HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 0\n"), "",
         "CONSTANT: ноль", false},
        {"zeros -3", "neg.sac", HashSac("ZEROS -3\nPOLES 1\n-1 0\nCONSTANT 1\n"), "",
         "ZEROS: отрицательное число", false},
        {"poles -5", "negp.sac", HashSac("ZEROS 0\nPOLES -5\nCONSTANT 1\n"), "",
         "POLES: отрицательное число", false},
        {"pole inf", "pole.sac", HashSac("ZEROS 0\nPOLES 2\n-1 0\ninf 1\nCONSTANT 1\n"), "",
         "POLES, строка 2: не конечное число", false},
        {"poles not all listed", "few.sac", HashSac("ZEROS 0\nPOLES 3\n-1 0\nCONSTANT 1\n"), "",
         "POLES: перечислено 1 из 3", false},
        {"garbage numbers", "junk.sac", HashSac("ZEROS x\nPOLES y\nCONSTANT abc\n"), "",
         "нет полюсов и нулей", false},
        {"date that does not exist", "date.sac",
         HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 1\n", "2020.13.45 99:00:00"), "",
         "Не удаётся прочитать STARTDATE \"2020.13.45 99:00:00\"", false},
        // quoted as the file writes it, not with its dashes or slashes turned to dots
        {"dashed date that does not exist", "dashed.sac",
         HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 1\n", "2005-02-30 00:00:00"), "",
         "Не удаётся прочитать STARTDATE \"2005-02-30 00:00:00\"", false},
        {"end that does not exist", "end.sac",
         HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 1\n",
                 "2010-01-05 00:00:00 / 2012/13/01 00:00:00"),
         "", "Не удаётся прочитать ENDDATE \"2012/13/01 00:00:00\"", false},
        // quoted as the file writes it, not as the day number converts
        {"day of year 400", "doy.sac",
         AsteriskSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 1\n", "2005,400,10:20:30.0000"), "",
         "Не удаётся прочитать STARTDATE \"2005,400,10:20:30.0000\"", false},
        {"empty file as SAC", "empty.pz", "", "sac", "нет полюсов и нулей", false},
        {"header without body", "bare.sac", HashSac(""), "", "нет полюсов и нулей", true},
        {"FAP without rows", "none.fap", Cal2Fap(""), "", "таблица FAP: нет строк", true},
        {"FAP nan row", "nan.fap", Cal2Fap("1.0 2.0e+09 45.0\r\nnan 4.0e+09 40.0\r\n"), "",
         "таблица FAP, строка 2: не конечное число", false},
        {"FAP descending", "down.fap", Cal2Fap("2.0 2.0e+09 45.0\r\n1.0 4.0e+09 40.0\r\n"), "",
         "таблица FAP, строка 2: частоты не возрастают строго", false},
        {"FAP duplicated", "dup.fap", Cal2Fap("1.0 2.0e+09 45.0\r\n1.0 4.0e+09 40.0\r\n"), "",
         "таблица FAP, строка 2: частоты не возрастают строго", false},
        {"FAP negative", "neg.fap", Cal2Fap("-1.0 2.0e+09 45.0\r\n1.0 4.0e+09 40.0\r\n"), "",
         "таблица FAP, строка 1: частота не положительна", false},
        {"FAP zero amplitude", "zamp.fap", Cal2Fap("1.0 0 45.0\r\n2.0 4.0e+09 40.0\r\n"), "",
         notFinite, false},
        {"random bytes as FAP", "bytes.dat", bytes, "fap-kvq", "частота не положительна", false},
        {"StationXML factor -0", "minus0.xml",
         StationXmlWithFactor("<NormalizationFactor>-0</NormalizationFactor>"), "",
         "«-0» в NormalizationFactor", false},
        {"StationXML factor empty", "empty.xml",
         StationXmlWithFactor("<NormalizationFactor></NormalizationFactor>"), "",
         "«» в NormalizationFactor", false},
    };
}

}  // namespace veskarin::test
