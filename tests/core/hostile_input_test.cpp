// Responses and dates that cannot be right, through the readers of every format and the
// companion's blocks and load: each is refused with a message that names the field, and a
// real file of each format still loads.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "formats/timestamp.h"
#include "import/response_blocks.h"
#include "tests/core/hostile_files.h"
#include "tests/core/test_files.h"

namespace veskarin::test {
namespace {

struct CompanionRun {
    int status;  // -1 when the program did not exit by itself
    std::string out, err;
};

CompanionRun Companion(const std::string& args) {
    const std::string errors = ::testing::TempDir() + "veskarin_hostile_stderr";
    const std::string command =
        std::string(VESKARIN_CLI) + " --lang ru " + args + " 2>" + errors;
    std::FILE* pipe = popen(command.c_str(), "r");
    CompanionRun r{-1, {}, {}};
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = ReadFile(errors);
    return r;
}

std::string FormatOption(const HostileFile& c) {
    return *c.format ? std::string(" --format ") + c.format : std::string();
}

TEST(HostileInput, EveryReaderRefusesWhatCannotBeRight) {
    for (const HostileFile& c : HostileFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = ::testing::TempDir() + c.fileName;
        WriteFile(path, c.content);
        const ResponseFile file = ReadResponseFile(path, [&]() -> std::optional<FileFormat> {
            return std::string(c.format) == "sac" ? FileFormat::Sac : FileFormat::FapKvq;
        });
        ASSERT_EQ(file.status, LOAD_OK);
        ASSERT_EQ(file.blocks.size(), 1u);
        const std::string& refusal = file.blocks[0].epoch.refusal;
        if (c.loads) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_NE(refusal.find(c.fault), std::string::npos) << refusal;
        // The file is named where the response's numbers are at fault.
        if (refusal.find("STARTDATE") == std::string::npos &&
            refusal.find("ENDDATE") == std::string::npos &&
            refusal.find("NormalizationFactor") == std::string::npos) {
            EXPECT_NE(refusal.find(c.fileName), std::string::npos) << refusal;
        }
    }
}

TEST(HostileInput, TheCompanionsBlocksAndLoadSayWhy) {
    for (const HostileFile& c : HostileFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = ::testing::TempDir() + c.fileName;
        WriteFile(path, c.content);
        const CompanionRun load = Companion("load " + path + FormatOption(c));
        if (c.loads) {
            EXPECT_EQ(load.status, 0) << load.err;
            continue;
        }
        EXPECT_EQ(load.status, 3);
        EXPECT_NE(load.err.find(c.fault), std::string::npos) << load.err;
        EXPECT_EQ(load.out.find("text:"), std::string::npos) << load.out;
        if (*c.format) continue;  // blocks lists files with a header
        const CompanionRun blocks = Companion("blocks " + path);
        EXPECT_NE(blocks.out.find(c.fault), std::string::npos) << blocks.out << blocks.err;
        EXPECT_EQ(blocks.out.find("\tSAC\t"), std::string::npos) << blocks.out;
        EXPECT_EQ(blocks.out.find("\tFAP"), std::string::npos) << blocks.out;
    }
}

// The forms of time the program and its operators write stay readable; what is no real date
// and time is not read at all.
TEST(HostileInput, OneReadingOfTimeTexts) {
    struct Case {
        const char* text;
        bool real;
    } cases[] = {
        {"2005.02.01 10:20:30", true},  {"2005-02-01 10:20:30", true},
        {"2005/02/01 10:20", true},     {"2004.02.29 23:59:59", true},
        {"2005.1.2 3:04:05", true},     {"2020.13.45 99:00:00", false},
        {"2005.02.29 00:00:00", false}, {"2005.02.01 24:00:00", false},
        {"2005.02.01 10:60:00", false}, {"2099-13-40", false},
        {"0.00.00 00:00:00", false},    {"2005.02.01 10:20:30 junk", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadTimestamp(c.text);
        EXPECT_EQ(read.has_value(), c.real);
        if (read) {
            EXPECT_TRUE(IsRealTimestamp(*read));
        }
        EXPECT_EQ(IntervalTextFault(std::string("2001.01.01 00:00:00 / ") + c.text).empty(),
                  c.real || !*c.text);
    }
    EXPECT_EQ(IntervalTextFault("2005.02.01 10:20:30"), "");
    EXPECT_EQ(IntervalTextFault("2005.02.01 10:20:30 / до настоящего времени"), "");
    EXPECT_EQ(IntervalTextFault("2020.13.45 99:00:00 / 2021.01.01 00:00:00"),
              "Не удаётся прочитать STARTDATE \"2020.13.45 99:00:00\": ожидается гггг.ММ.дд "
              "чч:мм:сс");
    EXPECT_FALSE(IsRealTimestamp(ParseTimestamp("2020.13.45 99:00:00")));
}

}  // namespace
}  // namespace veskarin::test
