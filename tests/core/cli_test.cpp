#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/core/bad_files.h"
#include "tests/core/test_files.h"

namespace {

struct CliRun {
    int status;  // -1 when the program did not exit by itself (a crash)
    std::string out, err;
};

// Runs veskarin-cli with args (shell words), capturing stdout and stderr; `env` sets
// variables for it (env(1) words).
CliRun RunProgram(const std::string& program, const std::string& args, const std::string& env) {
    // A file of this process's own: the cases of this file run as processes side by side.
    const std::string errors =
        ::testing::TempDir() + "veskarin_cli_stderr." + std::to_string(::getpid());
    const std::string command = (env.empty() ? std::string() : "env " + env + " ") + program +
                                " " + args + " 2>" + errors + " </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    CliRun r{-1, {}, {}};
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = veskarin::test::ReadFile(errors);
    return r;
}

CliRun Cli(const std::string& args, const std::string& env = {}) {
    return RunProgram(VESKARIN_CLI, args, env);
}

std::string Fixture(const std::string& name) { return std::string(VESKARIN_FIXTURES) + "/" + name; }

TEST(Cli, LoadPrintsThePanel) {
    CliRun r = Cli("load " + Fixture("cal2_gse2.fap"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "network=\nstation=ABC\nchannel=BHZ\nlocation=\ntime=2005.01.02 03:04:05\nfamily=FAP\ntext:\n"
        " 1.0000000  5.0000000e+008  0.0\n 2.0000000  2.5000000e+008  0.0\n"
        " 4.0000000  1.2500000e+008  0.0\n");
    CliRun hash = Cli("load " + Fixture("scherbaum_hash.sac"));
    EXPECT_TRUE(
        hash.out.find(
            "time=2010.01.05 00:00:00 / 2012.03.01 00:00:00\nfamily=SAC\ntext:\nZEROS 2\n") !=
        std::string::npos)
        << hash.out;
}

TEST(Cli, ExitStatusesAndMessages) {
    struct Case {
        std::string args;
        int status;
        // clang-format off
    } cases[] = {
        {"load " + Fixture("two_column.fap"), 3},                      // header-less without --format
        {"load " + Fixture("two_column.fap") + " --format fap-kvq", 0},
        {"load " + Fixture("two_column.fap") + " --format xyz", 2},
        {"load " + Fixture("zeros_as_fap.fap") + " --format fap-gse2", 3},
        {"load " + Fixture("missing.sac"), 3},
        {"load", 2},
        {"frobnicate", 2},
        {"--help", 0},
        {"curve --help", 0},
        {"curve " + Fixture("broadband_asterisk.sac") + " --motion f3", 2},
        {"calib " + Fixture("two_column.fap") + " --format sac", 3},
        {"write-fap " + Fixture("cal2_gse2.fap") + " --layout kvq", 2},  // no -o
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args;
}

TEST(Cli, CalibCurveAndWriteFap) {
    EXPECT_EQ(Cli("calib " + Fixture("headerless_kvq.fap") + " --format fap-kvq --freq 1").out,
              "5e+015\n");
    EXPECT_EQ(Cli("calib " + Fixture("headerless_kvq.fap") + " --format fap-kvq --freq 5").out, "");
    CliRun sac = Cli("calib " + Fixture("scherbaum_hash.sac") + " --calib-units nm/counts");
    EXPECT_EQ(sac.out, "3.53324e+009\n");  // 1e9 / 0.2830262

    // an STS-2 epoch whose file lists the origin zeros first (IRIS web service, cut to one
    // block): velocity keeps the zero at -15.15, and CALIB is 1e9 / 2.5e9 counts per m/s
    EXPECT_EQ(Cli("calib " + Fixture("iu_cor_10_bh1.sacpz")).out, "0.399604\n");

    CliRun curve = Cli("curve " + Fixture("broadband_asterisk.sac"));
    EXPECT_EQ(curve.status, 0);
    EXPECT_EQ(std::count(curve.out.begin(), curve.out.end(), '\n'), 1234);
    EXPECT_TRUE(curve.out.starts_with(" 0.0010000   ")) << curve.out.substr(0, 40);
    EXPECT_TRUE(curve.out.find("\n19.9000000   ") != std::string::npos);
    EXPECT_EQ(curve.out.find('\r'), std::string::npos);
    CliRun linear = Cli("curve " + Fixture("broadband_asterisk.sac") +
                        " --linear --low 1 --high 10 --points 10 --form nm");
    EXPECT_EQ(std::count(linear.out.begin(), linear.out.end(), '\n'), 10);

    const std::string out = ::testing::TempDir() + "veskarin_cli_out.fap";
    CliRun w =
        Cli("write-fap " + Fixture("cal2_gse2.fap") +
            " --layout gse2 --station ABC --channel BHZ --time '2005.01.02 03:04:05' -o " + out);
    EXPECT_EQ(w.status, 0);
    const std::string expected = "CAL2 ABC   BHZ" + std::string(43, ' ') +
                                 "2005.01.02 03:04:05\r\n"
                                 "FAP2 0  C               3   GSE2 FAP Triplets 3\r\n"
                                 " 1.0000000  2.0000000e+009  0.0\r\n"
                                 " 2.0000000  4.0000000e+009  0.0\r\n"
                                 " 4.0000000  8.0000000e+009  0.0\r\n";
    EXPECT_EQ(veskarin::test::ReadFile(out),
              expected);  // the GSE2 amplitudes of the file come back
    std::remove(out.c_str());
}

// A file of several blocks: the listing, --block on every command, and the refusal without it.
TEST(Cli, BlocksOfAFileOfSeveral) {
    const std::string nine = Fixture("realdata/IU_ANMO_BH.sacpz");
    CliRun list = Cli("blocks " + nine);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 9);
    EXPECT_TRUE(list.out.starts_with(
        "1\tIU\tANMO\t00\tBH1\t2012.03.12 20:28:00\t\tSAC\t3\t5\t244513700000000\n"))
        << list.out;
    EXPECT_NE(
        list.out.find("\n9\tIU\tANMO\t10\tBHZ\t2014.08.12 00:00:00\t\tSAC\t7\t11\t1.665088e+27\n"),
        std::string::npos);
    EXPECT_EQ(Cli("blocks " + Fixture("cal2_gse2.fap")).out,
              "1\t\tABC\t\tBHZ\t2005.01.02 03:04:05\t\tFAP\t\t\t\n");

    for (const char* command : {"load", "calib", "curve"}) {
        SCOPED_TRACE(command);
        CliRun refused = Cli(std::string(command) + " " + nine);
        EXPECT_EQ(refused.status, 3);
        EXPECT_NE(refused.err.find("блоков: 9"), std::string::npos) << refused.err;
        EXPECT_EQ(Cli(std::string(command) + " " + nine + " --block 4").status, 0);
        EXPECT_EQ(Cli(std::string(command) + " " + nine + " --block 10").status, 3);
        EXPECT_EQ(Cli(std::string(command) + " " + nine + " --block x").status, 3);
    }
    CliRun fourth = Cli("load " + nine + " --block 4");
    EXPECT_NE(fourth.out.find("network=IU\nstation=ANMO\nchannel=BH1\nlocation=10\n"
                              "time=2012.03.13 08:10:00 / 2014.08.12 00:00:00\nfamily=SAC\n"),
              std::string::npos)
        << fourth.out;
    const std::string out = ::testing::TempDir() + "veskarin_cli_block.fap";
    EXPECT_EQ(Cli("write-fap " + nine + " --layout kvq -o " + out).status, 3);
    EXPECT_EQ(Cli("write-fap " + nine + " --block 2 --layout kvq -o " + out).status, 0);
    std::remove(out.c_str());

    // --precise: the same points as the listing, each "frequency amplitude" in %.17g
    CliRun listing = Cli("curve " + nine + " --block 5 --points 3 --high 1");
    CliRun precise = Cli("curve " + nine + " --block 5 --points 3 --high 1 --precise");
    EXPECT_EQ(precise.status, 0);
    std::istringstream a(listing.out), b(precise.out);
    std::string l, p;
    int n = 0;
    while (std::getline(a, l) && std::getline(b, p)) {
        double f1, a1, f2, a2;
        ASSERT_EQ(std::sscanf(l.c_str(), "%lf %lf", &f1, &a1), 2);
        ASSERT_EQ(std::sscanf(p.c_str(), "%lf %lf", &f2, &a2), 2);
        EXPECT_NEAR(f1, f2, 5e-8);
        EXPECT_NEAR(a1, a2, std::abs(a2) * 1e-7);
        char again[64];
        std::snprintf(again, sizeof again, "%.17g %.17g", f2, a2);
        EXPECT_EQ(p, again);
        ++n;
    }
    EXPECT_EQ(n, 10);  // 0.001, 0.004, 0.007, 0.01, ..., 1
    EXPECT_EQ(Cli("write-fap " + nine + " --block 5 --precise --layout kvq -o " + out).status, 2);
}

// The files the window's load is tried on, through the companion: a text, an empty body, or
// a message on stderr with exit status 3; never a crash.
TEST(Cli, BadFilesGiveATextOrAMessage) {
    using namespace veskarin::test;
    const std::string path = ::testing::TempDir() + "veskarin_cli_input.dat";
    for (const BadFile& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.content);
        const std::string format = c.asFap ? " --format fap-kvq" : " --format sac";
        const CliRun r = Cli("load " + path + format);
        ASSERT_NE(r.status, -1) << "crashed";
        EXPECT_EQ(r.status, c.outcome == MESSAGE ? 3 : 0) << r.err;
        EXPECT_EQ(r.err.empty(), c.outcome != MESSAGE) << r.err;
        const std::size_t text = r.out.find("text:\n");
        ASSERT_EQ(text == std::string::npos, c.outcome == MESSAGE) << r.out.substr(0, 200);
        if (c.outcome != MESSAGE) {
            EXPECT_EQ(r.out.size() > text + 6, c.outcome == TEXT) << r.out.substr(0, 200);
        }
        // the other commands on the same file finish as well
        for (const char* command : {"calib ", "curve "})
            EXPECT_NE(Cli(command + path + format).status, -1) << command;
    }
    std::remove(path.c_str());
}

}  // namespace

// Naming a copy of the vector evaluation through the environment changes nothing in the
// listing; one this machine cannot run, or an unknown name, is refused with a message and the
// automatic choice stands.
TEST(Cli, ForcedVectorPathGivesTheSameCurve) {
    const std::string curve = "curve " + Fixture("broadband_asterisk.sac");
    const CliRun automatic = Cli(curve);
    ASSERT_EQ(automatic.status, 0) << automatic.err;
    for (const char* name : {"baseline", "avx2", "avx512", "sse9"}) {
        SCOPED_TRACE(name);
        setenv("VESKARIN_VECTOR_PATH", name, 1);
        const CliRun forced = Cli(curve);
        unsetenv("VESKARIN_VECTOR_PATH");
        EXPECT_EQ(forced.status, 0);
        EXPECT_EQ(forced.out, automatic.out);
        if (forced.err.empty()) continue;  // the machine runs it
        EXPECT_NE(forced.err.find(std::string("VESKARIN_VECTOR_PATH=") + name + ":"),
                  std::string::npos)
            << forced.err;
        if (std::string(name) == "sse9") {
            EXPECT_NE(forced.err.find("unknown path"), std::string::npos);
        }
    }
}

namespace {

// The companion's language: --lang, else VESKARIN_LANG, else the locale (LC_ALL, LC_MESSAGES,
// LANG); English for every locale that is not Russian.  Its help and --version need no display.
TEST(CliLanguage, FollowsTheOptionAndTheLocale) {
    const struct {
        const char* env;
        const char* args;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"LC_ALL=ru_RU.UTF-8", "--help", "Использование: veskarin-cli"},
        {"LC_ALL=C", "--help", "Usage: veskarin-cli [--lang en|ru] COMMAND"},
        {"LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8", "--help", "Usage: veskarin-cli"},
        {"LC_ALL= LC_MESSAGES=ru_RU.UTF-8 LANG=C", "--help", "Использование: veskarin-cli"},
        {"LC_ALL=ru_RU.UTF-8", "--lang en --help", "Usage: veskarin-cli"},
        {"LC_ALL=C", "--help --lang=ru", "Использование: veskarin-cli"},
        {"LC_ALL=C", "calib --lang en", "The command calib takes exactly one file (see --help)"},
        {"LC_ALL=C", "frobnicate", "Unknown command: frobnicate"},
        {"LC_ALL=C VESKARIN_LANG=ru", "--help", "Использование: veskarin-cli"},
        {"LC_ALL=ru_RU.UTF-8 VESKARIN_LANG=en", "--help", "Usage: veskarin-cli"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args, std::string("-u DISPLAY -u VESKARIN_LANG ") + c.env);
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        EXPECT_NE((r.out + r.err).find(c.expected), std::string::npos) << r.out << r.err;
    }
    const CliRun version = Cli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("veskarin-cli 2014.03.03 (", 0), 0u) << version.out;
}

// The window program on a terminal: without a display it says so in one line and ends with 1
// (not Qt's abort); an option it does not know is refused with the usage, as a bad --lang is.
TEST(WindowProgram, SaysInOneLineWhatItLacksAndRefusesUnknownOptions) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VESKARIN_LANG=en";
    const struct {
        std::string env;
        const char* args;
        int status;
        const char* err;  // the whole of stderr, or its beginning when it ends in "…"
        // clang-format off
    } cases[] = {
        {noDisplay, "", 1, "veskarin: the program's window needs a graphical display, and DISPLAY "
                           "is not set; veskarin-cli works without one\n"},
        {noDisplay, "odbc=A user=B password=C VSK", 1, "veskarin: the program's window needs a "
                           "graphical display, and DISPLAY is not set; veskarin-cli works without one\n"},
        {"-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9999 VESKARIN_LANG=en", "", 1,
         "veskarin: cannot connect to the display :9999; veskarin-cli works without one\n"},
        {noDisplay, "--frobnicate", 2, "veskarin: unknown option --frobnicate\n\nUsage: veskarin …"},
        {noDisplay, "VSK -x", 2, "veskarin: unknown option -x\n\nUsage: veskarin …"},
        {noDisplay, "--lang de", 2, "veskarin: --lang takes en or ru\n\nUsage: veskarin …"},
        {"-u DISPLAY VESKARIN_LANG=ru", "--frobnicate", 2,
         "veskarin: неизвестный параметр --frobnicate\n\nИспользование: veskarin …"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env + " " + c.args);
        const CliRun r = RunProgram(VESKARIN_WINDOW_PROGRAM, c.args, c.env);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        const std::string expected = c.err;
        if (expected.ends_with("…"))
            EXPECT_TRUE(r.err.starts_with(expected.substr(0, expected.size() - 3))) << r.err;
        else
            EXPECT_EQ(r.err, expected);
    }
}

// A password file others may read, or none that can be read, is refused before any
// connection, with a message naming the file (exit 3); one only its owner reads goes on to
// the connection (here to a data source that does not exist: exit 4).
TEST(Cli, APasswordFileOthersMayReadIsRefused) {
    const std::string dir = ::testing::TempDir() + "veskarin_password_file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/password";
    veskarin::test::WriteFile(file, "secret\n");
    const struct {
        const char* what;
        std::string path;
        mode_t mode;
        int status;
        std::string message;  // the start of stderr
    } cases[] = {
        {"everyone reads it", file, 0644, 3,
         "Other users may read the password file; leave it to its owner alone (chmod 600): " + file},
        {"the group reads it", file, 0640, 3, "Other users may read the password file"},
        {"others read it", file, 0604, 3, "Other users may read the password file"},
        {"missing", dir + "/none", 0600, 3, "Cannot open the password file " + dir + "/none: "},
        {"a folder", dir, 0700, 3, "The password file is not a regular file: " + dir},
        {"the owner's alone", file, 0600, 4, ""},
        {"the owner may write it too", file, 0200 | 0400, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chmod(c.path.c_str(), c.mode);
        const CliRun r =
            Cli("--lang en list --dsn NoSuchSource --password-file " + c.path, "ODBCINI=/dev/null");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        if (c.status == 4) {
            EXPECT_EQ(r.err.find("password file"), std::string::npos) << r.err;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// How many times `what` stands in `text`.
std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The width and height a PNG file's header states.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    return {word(16), word(20)};
}

}  // namespace

// plot draws every block of a file, or the one after --block, each curve one SVG path; the
// extension chooses the format and the size is the one asked for.
TEST(Cli, PlotDrawsEveryBlockOrTheChosenOne) {
    const std::string nine = Fixture("realdata/IU_ANMO_BH.sacpz");
    const std::string dir = ::testing::TempDir();
    struct Case {
        std::string args;
        std::string out;
        int status;
        std::size_t paths;  // in an SVG
    } cases[] = {
        {nine, "all.svg", 0, 9},
        {nine + " --block 3", "third.svg", 0, 1},
        {nine + " --block 2 " + nine + " --block 5 --reference 1", "two.svg", 0, 2},
        {nine + " --reference 10", "none.svg", 2, 0},
        {nine + " --block 10", "none.svg", 3, 0},
        {"--block 2 " + nine, "none.svg", 2, 0},
        {nine, "wrong.gif", 2, 0},
        {nine + " --motion f5", "none.svg", 2, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir + c.out);
        const CliRun r = Cli("plot " + c.args + " -o " + dir + c.out);
        EXPECT_EQ(r.status, c.status) << c.args << r.err;
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(dir + c.out)) << c.args;
            continue;
        }
        EXPECT_EQ(Occurrences(veskarin::test::ReadFile(dir + c.out), "<path"), c.paths) << c.args;
    }
    const CliRun png = Cli("plot " + nine + " --width 900 --height 700 -o " + dir + "plot.png");
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(PngSize(veskarin::test::ReadFile(dir + "plot.png")), std::make_pair(900u, 700u));
    const CliRun pdf = Cli("plot " + nine + " -o " + dir + "plot.pdf");
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(veskarin::test::ReadFile(dir + "plot.pdf").rfind("%PDF", 0), 0u);
}

// plot --full draws the file before it as its complete response, one path a curve and the
// family named in the legend beside the poles and zeros of the same file; a block without
// stages is refused, nothing drawn, with the message and status of curve --full.
TEST(Cli, PlotFullDrawsTheCompleteResponseOrRefusesAsCurveFullDoes) {
    const std::string resp = std::string(VESKARIN_RESP) + "/RESP.NZ.CRLZ.10.HHZ";
    const std::string nine = Fixture("realdata/IU_ANMO_BH.sacpz");
    const std::string dir = ::testing::TempDir();
    struct Case {
        std::string args;
        int status;
        std::size_t paths, poleZero, complete;  // in the SVG: paths and legend families
    } cases[] = {
        {resp + " --full", 0, 1, 0, 1},
        {resp + " " + resp + " --full", 0, 2, 1, 1},
        {resp + " --block 1 --full", 0, 1, 0, 1},
        {resp + " --full --block 1", 0, 1, 0, 1},
        {nine + " --block 2 " + resp + " --full", 0, 2, 1, 1},
        {"--full " + resp, 2, 0, 0, 0},
        {resp + " --full --full", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string out = dir + "full.svg";
        std::filesystem::remove(out);
        const CliRun r = Cli("--lang ru plot " + c.args + " -o " + out);
        ASSERT_EQ(r.status, c.status) << c.args << r.err;
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
            continue;
        }
        const std::string svg = veskarin::test::ReadFile(out);
        EXPECT_EQ(Occurrences(svg, "<path"), c.paths) << c.args;
        EXPECT_EQ(Occurrences(svg, "полюса и нули"), c.poleZero) << c.args;
        EXPECT_EQ(Occurrences(svg, "полный отклик"), c.complete) << c.args;
    }
    const CliRun curve = Cli("--lang ru curve " + nine + " --block 2 --full");
    ASSERT_NE(curve.status, 0);
    ASSERT_NE(curve.err.find("Полная характеристика не вычисляется"), std::string::npos) << curve.err;
    std::filesystem::remove(dir + "refused.svg");
    const CliRun plot = Cli("--lang ru plot " + resp + " " + nine + " --block 2 --full -o " + dir + "refused.svg");
    EXPECT_EQ(plot.status, curve.status);
    EXPECT_EQ(plot.err, curve.err);
    EXPECT_FALSE(std::filesystem::exists(dir + "refused.svg"));
}
