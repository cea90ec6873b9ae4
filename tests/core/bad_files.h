#pragma once
// Response files of any content, for the main window's load and the companion's: each gives
// what the formats make of it or a clear message, never a crash or a hang.

#include <string>
#include <vector>

namespace veskarin::test {

// What the operator sees after the load.
enum Outcome {
    TEXT,        // the text is in the panel
    MESSAGE,     // a message says why nothing is there
    EMPTY_BODY,  // the header's fields and the file's label, with an empty text: the file
                 // holds no body, which is no error of its own
};

struct BadFile {
    const char* name;
    std::string content;
    bool asFap;  // the family answered for a header-less file
    Outcome outcome;
};

inline std::vector<BadFile> BadFiles() {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    auto countOf = [](const std::string& count) {
        return "ZEROS " + count + "\nPOLES " + count + "\n-1 0\nCONSTANT 1\n";
    };
    const std::string asterisk =
        "* ****************************\n* Network           : XX\n* Station           : ABC\n"
        "* Component         : BHZ\n* Start             : 2005,032,10:20:30.0000\n"
        "* ****************************\nZEROS 0\nPOLES 0\nCONSTANT 1\n";
    return {
        {"empty", "", false, MESSAGE},
        {"binary", binary, false, MESSAGE},  // no "ZEROS": the wrong family
        {"binary as FAP", binary, true, MESSAGE},  // a table of zero frequencies
        {"NUL bytes", std::string("ZEROS 1\0\0\nPOLES 1\n-1 0\nCONSTANT 1\n", 34), false, TEXT},
        {"long lines", "ZEROS 0\nPOLES 0\nCONSTANT " + std::string(100000, '7') + "\n", false,
         MESSAGE},  // a constant beyond every double
        {"long zero line", "ZEROS 1\n" + std::string(100000, '7') + " 0\nPOLES 0\nCONSTANT 1\n",
         false, TEXT},  // only the first 127 characters of the line are read
        {"long FAP line", std::string(100000, '1') + " 2 3\n", true, MESSAGE},  // infinite frequency
        {"10 MB", std::string(10 * 1024 * 1024, 'x'), false, MESSAGE},
        // the zeros take the lines of the poles and the constant: no constant is left
        {"count 2000000000", countOf("2000000000"), false, MESSAGE},
        {"count -5", countOf("-5"), false, MESSAGE},
        {"Windows-1251 comment",
         "# Station ABC\n# Comment \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\nZEROS 0\nPOLES "
         "0\nCONSTANT 1\n",
         false, TEXT},
        {"asterisk header cut after 1 line", asterisk.substr(0, 31), false, EMPTY_BODY},
        {"asterisk header cut after 3 lines", asterisk.substr(0, asterisk.find("* Comp")), false,
         EMPTY_BODY},
        {"asterisk header without its body", asterisk.substr(0, asterisk.find("ZEROS")), false,
         EMPTY_BODY},
        {"CAL2 line alone", "CAL2 ABC   BHZ\n", false, EMPTY_BODY},
        {"CAL2 without table", "CAL2 ABC   BHZ      2005/01/01 00:00\nFAP2\n", false, EMPTY_BODY},
    };
}

}  // namespace veskarin::test
