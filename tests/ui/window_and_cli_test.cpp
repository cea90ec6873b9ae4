// The window and the command-line companion on the same files: the same panel text and
// fields, the same listing, the same stored rows and the same exported file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QWidget>

#include "db/statement.h"
#include "formats/c_format.h"
#include "formats/timestamp.h"
#include "resources/templates.h"
#include "response/ui/amp_freq_dlg.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

struct Sample {
    const char* file;
    int formatButton;     // the answer to the format question (0: the file has a header)
    const char* format;   // the companion's --format
    const char* station;  // typed by the operator (--station) where the file names none
};

const Sample kSamples[] = {
    {"broadband_asterisk.sac", 0, nullptr, nullptr},
    {"scherbaum_hash.sac", 0, nullptr, nullptr},
    {"cal2_gse2.fap", 0, nullptr, nullptr},
    {"headerless_kvq.fap", IDC_FORMAT_FAP_KVQ, "fap-kvq", "HLS"},
};

std::string Fixture(const char* name) { return std::string(VESKARIN_FIXTURES) + "/" + name; }

std::string WithLf(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Runs the companion and gives back what it printed.
std::string Cli(const std::string& args, int* status = nullptr) {
    const std::string command = std::string(VESKARIN_CLI) + " " + args + " 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int rc = ::pclose(p);
    if (status) *status = WEXITSTATUS(rc);
    return out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class WindowAndCli : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
        setenv("VESKARIN_PASSWORD", "p", 1);
        on[IDD_INTERVAL] = [](Dialog& d) { d.Click(IDOK); };
    }
    // Loads the sample into a panel emptied first (the window keeps what a file does not
    // supply), then types the station and channel a header-less file lacks.
    void Load(CCalibrationDlg& d, const Sample& s) {
        for (int id : {IDC_FILE_NETWORK, IDC_FILE_STATION, IDC_FILE_CHANNEL, IDC_FILE_LOCATION,
                       IDC_FILE_TIME}) {
            d.SetDlgItemText(id, "");
        }
        const std::string path = Fixture(s.file);
        script.chooseFile = [path](const FileDialogRequest&) { return std::optional(path); };
        on[IDD_FILE_FORMAT] = [&s](Dialog& f) {
            f.CheckRadioButton(IDC_FORMAT_SAC, IDC_FORMAT_FAP_GSE2, s.formatButton);
            f.Click(IDOK);
        };
        d.Click(IDC_LOAD_FROM_FILE);
        if (s.station) {
            d.SetDlgItemText(IDC_FILE_STATION, s.station);
            d.SetDlgItemText(IDC_FILE_CHANNEL, "BHZ");
        }
    }
    // The companion's answer to the format question, and for store the typing too.
    static std::string FormatOption(const Sample& s) {
        return s.format ? std::string(" --format ") + s.format : std::string();
    }
    static std::string StoreOptions(const Sample& s) {
        return FormatOption(s) +
               (s.station ? std::string(" --station ") + s.station + " --channel BHZ" : "");
    }
    std::vector<std::string> Stored(CCalibrationDlg& d) {
        std::vector<std::string> rows;
        Statement stmt(d.m_db);
        TextColumn& sta = stmt.BindTextColumn(1, 8);
        TimestampColumn& start = stmt.BindTimestampColumn(2);
        TextColumn& sac = stmt.BindTextColumn(3, kResponseTextSize);
        TextColumn& fap = stmt.BindTextColumn(4, kResponseTextSize);
        DoubleColumn& sens = stmt.BindDoubleColumn(5);
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT STA,STARTDATE,SAC,FAP,SENS FROM CALIBRATION ORDER BY "
                            "NETWORK,LOCATION,STA,CHAN,STARTDATE"));
        while (stmt.Fetch())
            rows.push_back(sta.str() + "|" + FormatTimestamp(start.value) + "|" + sac.str() + "|" +
                           fap.str() + "|" + FormatNumber("%lg", sens.value));
        return rows;
    }
};

TEST_F(WindowAndCli, LoadAndCurveGiveTheSameTextFieldsAndListing) {
    RunMain({}, [&](CCalibrationDlg& d) {
        for (const Sample& s : kSamples) {
            SCOPED_TRACE(s.file);
            Load(d, s);
            if (!s.station) {  // typed fields are the store's business
                const std::string loaded = Cli("load " + Quoted(Fixture(s.file)) + FormatOption(s));
                const std::string expected = "network=" + d.GetDlgItemText(IDC_FILE_NETWORK) +
                                             "\nstation=" + d.GetDlgItemText(IDC_FILE_STATION) +
                                             "\nchannel=" + d.GetDlgItemText(IDC_FILE_CHANNEL) +
                                             "\n";
                EXPECT_EQ(loaded.substr(0, expected.size()), expected);
                EXPECT_NE(loaded.find("time=" + d.GetDlgItemText(IDC_FILE_TIME) + "\n"),
                          std::string::npos);
                const std::string text = loaded.substr(loaded.find("text:\n") + 6);
                EXPECT_EQ(text, WithLf(d.GetDlgItemText(IDC_FILE_TEXT)));
            }

            d.Click(ID_AMP_FREQ);
            CAmpFreqDlg& amp = *d.m_pAmpFreqDlg;
            amp.Click(IDC_AF_FROM_FILE);  // "Из файла"
            amp.Window()->repaint();
            const std::string listing = WithLf(amp.GetDlgItemText(IDC_AF_LISTING));
            EXPECT_FALSE(listing.empty());
            EXPECT_EQ(Cli("curve " + Quoted(Fixture(s.file)) + FormatOption(s)), listing);
        }
    });
}

TEST_F(WindowAndCli, StoreAndExportGiveTheSameRowsAndFile) {
    std::vector<std::string> byWindow, byCli;
    std::string windowExport, cliExport;
    const std::string exported = work / "window.sac";
    RunMain({}, [&](CCalibrationDlg& d) {
        for (const Sample& s : kSamples) {
            SCOPED_TRACE(s.file);
            Load(d, s);
            d.Click(IDC_STORE_TO_DB);
        }
        byWindow = Stored(d);
        // The last row stored (ABC, BHZ, 00 of the broadband file's channel) as the left panel
        // shows it, exported in the view it shows it in.
        script.chooseFile = [&](const FileDialogRequest&) { return std::optional(exported); };
        d.Click(IDC_WRITE_TO_FILE);
        windowExport = ReadFile(exported);

        ASSERT_TRUE(ExecuteOnce(d.m_db, "DELETE FROM CALIBRATION"));
        for (const Sample& s : kSamples) {
            int status = -1;
            Cli("store --dsn ABC --user u " + Quoted(Fixture(s.file)) + StoreOptions(s), &status);
            EXPECT_EQ(status, 0) << s.file;
        }
        byCli = Stored(d);
        const std::string net = d.GetDlgItemText(IDC_NETWORK), sta = d.GetDlgItemText(IDC_STATION),
                          chan = d.GetDlgItemText(IDC_CHANNEL),
                          loc = d.GetDlgItemText(IDC_LOCATION), time = d.GetDlgItemText(IDC_TIME);
        int status = -1;
        Cli("export --dsn ABC --user u --network " + Quoted(net) + " --station " + Quoted(sta) +
                " --channel " + Quoted(chan) + " --location " + Quoted(loc) + " --start " +
                Quoted(SplitIntervalText(time).start) + " --view " +
                (d.m_browse.m_memory.viewSac ? "sac" : "fap --layout kvq") + " -o " +
                Quoted(work / "cli.sac"),
            &status);
        EXPECT_EQ(status, 0);
        cliExport = ReadFile(work / "cli.sac");
    });
    EXPECT_EQ(byCli, byWindow);
    EXPECT_FALSE(byWindow.empty());
    EXPECT_FALSE(windowExport.empty());
    EXPECT_EQ(cliExport, windowExport);
}

}  // namespace
}  // namespace veskarin::test
