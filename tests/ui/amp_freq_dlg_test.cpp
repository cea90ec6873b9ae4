// The amplitude-frequency window through the real main window: sources, listing, grid edits,
// unit and motion radios, the graph as the window shows it, and writing the curve to a file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "db/statement.h"
#include "formats/fap_text.h"
#include "formats/timestamp.h"
#include "response/ui/amp_freq_dlg.h"
#include "tests/support/calibration_row.h"
#include "tests/ui/amp_freq_fixture.h"
#include "tests/ui/print_recording_device.h"

namespace veskarin::test {
namespace {

class AmpFreq : public AmpFreqTest {};

TEST_F(AmpFreq, OpensWithItsDefaults) {
    Run([](CCalibrationDlg&, CAmpFreqDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Амплитудно-частотная характеристика");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LOW), "0.001");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_HIGH), "20");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS), "300");
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_FROM_DB));
        EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_AF_FROM_FILE));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_UNIT_COUNTS));
        EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_AF_UNIT_NM));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_MOTION_F1));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_LOG_X));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_LOG_Y));
        EXPECT_FALSE(dlg.m_bFapMotionConvert);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_NM), "nm/counts*sec");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_COUNTS), "counts*sec/nm");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS_LABEL), "Число точек на декаду");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_FULL_SCREEN), "ПОЛНЫЙ\r\n  ЭКРАН");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_COMPUTE), "РАССЧЕТ \r\n    АЧХ");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_WRITE_FILE), "ЗАПИСЬ\r\nВ ФАЙЛ");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_MOTION_F2), "f\"");
        EXPECT_TRUE(dlg.Window()->isVisible());
        // The graph area: IDC_AF_GRAPH less 2 on every side.
        EXPECT_EQ(dlg.m_rcGraph, dlg.GetDlgItem(IDC_AF_GRAPH)->geometry().adjusted(2, 2, -2, -2));
    });
}

TEST_F(AmpFreq, StoredSacWithTheDefaultsListsTheDecadeGrid) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac});
        Repaint(dlg);
        const auto lines = Listing(dlg);
        ASSERT_EQ(lines.size(), 1234u);
        EXPECT_EQ(lines.front().substr(0, 13), " 0.0010000   ");
        EXPECT_EQ(lines.back().substr(0, 13), "19.9000000   ");
        // "%10.7le" with a three-digit exponent, then the phase column "0.0".
        for (const std::string& line : {lines.front(), lines.back()}) {
            ASSERT_EQ(line.size(), 10u + 3 + 14 + 6) << line;
            EXPECT_EQ(line[13 + 9], 'e') << line;
            EXPECT_EQ(line.substr(line.size() - 6), "   0.0");
        }
        EXPECT_EQ(dlg.m_arrPoints.size(), 1234u);
        EXPECT_EQ(dlg.m_poleZero.poles.size(), 2u);
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW})
            EXPECT_TRUE(dlg.IsItemEnabled(id)) << id;
        EXPECT_FALSE(dlg.m_bBusy);

        // Log10 of the frequency axis cleared: 300 points from 0.001 to 20, "%10.7lg".
        dlg.Click(IDC_AF_LOG_X);
        EXPECT_FALSE(dlg.m_bLogX);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS_LABEL), "Число точек");
        const auto linear = Listing(dlg);
        ASSERT_EQ(linear.size(), 300u);
        EXPECT_EQ(linear.front().substr(0, 10), " 0.0010000");
        EXPECT_NEAR(Field(linear.back(), 0), 20.0, 1e-6);
        EXPECT_EQ(linear.front().find("e+0"), std::string::npos);  // %lg keeps 1.23e+008 short
        dlg.Click(IDC_AF_LOG_X);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS_LABEL), "Число точек на декаду");
        EXPECT_EQ(Listing(dlg).size(), 1234u);
    });
}

TEST_F(AmpFreq, MotionKindsRemoveZerosAndRelabelTheUnits) {
    struct Case {
        int radio;
        const char* counts;
        const char* nm;
        double amplitudeAt1Hz;  // counts form, times 1e9
    };
    // clang-format off
    const Case cases[] = {
        {IDC_AF_MOTION_F, "counts/nm", "nm/counts", kScherbaumAt1Hz},
        {IDC_AF_MOTION_F1, "counts*sec/nm", "nm/counts*sec", kScherbaumAt1Hz / kTwoPi},
        {IDC_AF_MOTION_F2, "counts*sec**2/nm", "nm/counts*sec**2", kScherbaumAt1Hz / (kTwoPi * kTwoPi)},
    };
    // clang-format on
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac});
        // One grid point at 1 Hz.
        dlg.Click(IDC_AF_LOG_X);
        dlg.SetDlgItemText(IDC_AF_LOW, "1");
        dlg.SetDlgItemText(IDC_AF_HIGH, "1");
        dlg.SetDlgItemText(IDC_AF_POINTS, "1");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.radio);
            dlg.Click(c.radio);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_COUNTS), c.counts);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_NM), c.nm);
            auto lines = Listing(dlg);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NEAR(Field(lines[0], 1) / (c.amplitudeAt1Hz * 1e9), 1.0, 3e-7);
            dlg.Click(IDC_AF_UNIT_NM);
            lines = Listing(dlg);
            EXPECT_NEAR(Field(lines[0], 1) * c.amplitudeAt1Hz / 1e9, 1.0, 3e-7);
            dlg.Click(IDC_AF_UNIT_COUNTS);
            // Clicks on the unit radios of a pole-zero curve change the FAP flag too.
            EXPECT_EQ(dlg.m_bFapMotionConvert, c.radio == IDC_AF_MOTION_F);
        }
    });
}

TEST_F(AmpFreq, StoredFapSetsTheGridEditsAndConvertsOnlyAfterAUnitClick) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kThreePointFap, .viewFap = true});
        Repaint(dlg);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LOW), "1.000000");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_HIGH), "5.000000");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS), "3");
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW})
            EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LISTING),
                  " 1.0000000       200000   0.0\r\n 2.0000000       400000   0.0\r\n"
                  " 5.0000000       800000   0.0\r\n");

        // Each step: the radio clicked, then the three values (at 1, 2 and 5 Hz).
        struct Step {
            int click;
            bool convert;
            double (*value)(double f, double a);
            // The unit captions name what the numbers are: velocity until the motion kind
            // converts them.
            const char* nmCaption = "nm/counts*sec";
            const char* countsCaption = "counts*sec/nm";
        };
        const Step steps[] = {
            {IDC_AF_UNIT_NM, false, [](double, double a) { return 1e18 / a; }},  // nm, under f'
            {IDC_AF_MOTION_F, false,
             [](double, double a) { return 1e18 / a; }},  // motion alone: no change
            {IDC_AF_UNIT_NM, false,
             [](double, double a) { return 1e18 / a; }},  // nm under f: flag off
            {IDC_AF_MOTION_F2, false, [](double, double a) { return 1e18 / a; }},
            {IDC_AF_UNIT_NM, true, [](double f, double a) { return 1e18 / a / (kTwoPi * f); },
             "nm/counts*sec**2", "counts*sec**2/nm"},  // nm under f"
            {IDC_AF_MOTION_F1, true,
             [](double, double a) { return 1e18 / a; }},  // velocity: unchanged
            {IDC_AF_MOTION_F, true, [](double f, double a) { return 1e18 / a * kTwoPi * f; },
             "nm/counts", "counts/nm"},
            // counts under f
            {IDC_AF_UNIT_COUNTS, true, [](double f, double a) { return a * 1000 * kTwoPi / f; },
             "nm/counts", "counts/nm"},
            {IDC_AF_MOTION_F2, true, [](double f, double a) { return a * 1000 / (kTwoPi / f); },
             "nm/counts*sec**2", "counts*sec**2/nm"},
            {IDC_AF_UNIT_COUNTS, false,
             [](double, double a) { return a * 1000; }},  // counts under f"
        };
        const double table[3][2] = {{1, 200}, {2, 400}, {5, 800}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.click);
            dlg.Click(s.click);
            EXPECT_EQ(dlg.m_bFapMotionConvert, s.convert);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_NM), s.nmCaption);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_UNIT_COUNTS), s.countsCaption);
            const auto lines = Listing(dlg);
            ASSERT_EQ(lines.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const double expected = s.value(table[i][0], table[i][1]);
                EXPECT_NEAR(Field(lines[i], 1) / expected, 1.0, 1e-6) << lines[i];
            }
        }
        // The flag survives a change of source.
        dlg.Click(IDC_AF_FROM_FILE);
        EXPECT_FALSE(dlg.m_bFapMotionConvert);
    });
}

TEST_F(AmpFreq, TheSourceRadiosChooseTheTextAndItsFamily) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        // With the right panel empty, "Из файла" cannot be chosen.
        Show(main, {.stored = kScherbaumSac});
        Repaint(dlg);
        EXPECT_FALSE(dlg.IsItemEnabled(IDC_AF_FROM_FILE));
        dlg.Click(IDC_AF_FROM_FILE);
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_FROM_DB));

        // A loaded SAC file is computed as SAC whatever the stored view.
        Show(main, {.stored = kThreePointFap,
                    .viewFap = true,
                    .file = kScherbaumSac,
                    .fileLabel = "Файл(SAC): scherbaum.pz"});
        Repaint(dlg);
        EXPECT_TRUE(dlg.IsItemEnabled(IDC_AF_FROM_FILE));
        EXPECT_EQ(Listing(dlg).size(), 3u);  // the stored FAP table
        dlg.SetDlgItemText(IDC_AF_LOW, "0.001");
        dlg.SetDlgItemText(IDC_AF_HIGH, "20");
        dlg.SetDlgItemText(IDC_AF_POINTS, "300");
        dlg.Click(IDC_AF_FROM_FILE);
        EXPECT_EQ(Listing(dlg).size(), 1234u);
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW})
            EXPECT_TRUE(dlg.IsItemEnabled(id)) << id;

        // A loaded FAP file: its table, and the grid edits disabled at the next repaint.
        Show(main, {.stored = kScherbaumSac,
                    .file = "0.5 100 0\r\n4 300 0\r\n",
                    .fileLabel = "Файл(FAP): t.fap"});
        Repaint(dlg);
        EXPECT_EQ(Listing(dlg).size(), 2u);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LOW), "0.500000");
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW})
            EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;

        // Back to the stored SAC record: the grid is what the FAP table left in the edits
        // (0.5 to 4 Hz, 2 points per decade).
        dlg.Click(IDC_AF_FROM_DB);
        for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW})
            EXPECT_TRUE(dlg.IsItemEnabled(id)) << id;
        const auto lines = Listing(dlg);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().substr(0, 10),
                  " 0.5500000");  // the decade grid from 0.5 with 2 per decade
    });
}

// What the main window hands over: each panel's response of the family it shows (the stored
// row by the view, the loaded file by its title), read again only when the text or the family
// changes, with the panel's codes, interval and time text.
TEST_F(AmpFreq, TheMainWindowHandsEachPanelAsAnEpochOfItsFamily) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg&) {
        struct Case {
            bool viewFap;
            const char* fileLabel;
            bool storedPoleZero, loadedPoleZero;
        } cases[] = {{false, "", true, false},
                     {true, "Файл(SAC): a", false, true},
                     {false, "Файл(FAP): a", true, false},
                     {true, "Файл(SAC)a", false, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.fileLabel);
            Show(main, {.stored = kScherbaumSac,
                        .viewFap = c.viewFap,
                        .file = kScherbaumSac,
                        .fileLabel = c.fileLabel});
            const CurveSources sources = main.CurrentCurveSources();
            EXPECT_EQ(IsPoleZero(sources.stored.epoch.response), c.storedPoleZero);
            EXPECT_EQ(IsPoleZero(sources.loaded.epoch.response), c.loadedPoleZero);
            EXPECT_EQ(sources.stored.epoch.text, main.GetDlgItemText(IDC_STORED_TEXT));
            // the text as a table: "ZEROS" 2 "POLES", 2 -4.44 4.44, -4.44 -4.44 "CONSTANT"
            if (!c.storedPoleZero)
                EXPECT_EQ(std::get<FapTable>(sources.stored.epoch.response).triplets.size(), 3u);
            else
                EXPECT_EQ(std::get<PoleZeroResponse>(sources.stored.epoch.response).poles.size(),
                          2u);
        }

        // A new text of the same family is read anew.
        Show(main, {.stored = kThreePointFap, .viewFap = true, .file = "0.5 100 0\r\n"});
        CurveSources sources = main.CurrentCurveSources();
        ASSERT_FALSE(IsPoleZero(sources.stored.epoch.response));
        EXPECT_EQ(std::get<FapTable>(sources.stored.epoch.response).triplets[2].amplitude, 800.0);
        EXPECT_EQ(std::get<FapTable>(sources.loaded.epoch.response).triplets.size(), 1u);

        // Codes, interval and time as each panel shows them.
        Show(main, {.stored = kScherbaumSac,
                    .station = "ARU",
                    .channel = "BHZ",
                    .time = "2010.01.05 00:00:00 / 2012.03.01 00:00:00",
                    .fileStation = "KIV",
                    .fileChannel = "SHZ",
                    .fileTime = "2011.02.03 04:05:06"});
        main.SetDlgItemText(IDC_FILE_NETWORK, "II");
        main.SetDlgItemText(IDC_FILE_LOCATION, "00");
        sources = main.CurrentCurveSources();
        EXPECT_EQ(sources.stored.epoch.id.station, "ARU");
        EXPECT_EQ(sources.stored.epoch.id.channel, "BHZ");
        EXPECT_EQ(sources.stored.timeText, "2010.01.05 00:00:00 / 2012.03.01 00:00:00");
        EXPECT_EQ(FormatTimestamp(sources.stored.epoch.interval.start), "2010.01.05 00:00:00");
        ASSERT_FALSE(sources.stored.epoch.interval.IsOpen());
        EXPECT_EQ(FormatTimestamp(*sources.stored.epoch.interval.end), "2012.03.01 00:00:00");
        EXPECT_EQ(
            sources.loaded.epoch.id,
            (ChannelId{.network = "II", .station = "KIV", .location = "00", .channel = "SHZ"}));
        EXPECT_EQ(sources.loaded.timeText, "2011.02.03 04:05:06");
        EXPECT_TRUE(sources.loaded.epoch.interval.IsOpen());
        EXPECT_EQ(FormatTimestamp(sources.loaded.epoch.interval.start), "2011.02.03 04:05:06");
    });
}

TEST_F(AmpFreq, EmptyAndUnusableInputsGiveAnEmptyCurve) {
    struct Case {
        const char* name;
        Panel panel;
        const char *low, *high, *points;
    };
    // clang-format off
    const Case cases[] = {
        {"high below low", {.stored = kScherbaumSac}, "20", "0.001", "300"},
        {"no points per decade", {.stored = kScherbaumSac}, "0.001", "20", "0"},
        {"low of zero", {.stored = kScherbaumSac}, "0", "20", "300"},
        {"empty FAP text", {.stored = "", .viewFap = true}, "0.001", "20", "300"},
    };
    // clang-format on
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Show(main, c.panel);
            dlg.SetDlgItemText(IDC_AF_LOW, c.low);
            dlg.SetDlgItemText(IDC_AF_HIGH, c.high);
            dlg.SetDlgItemText(IDC_AF_POINTS, c.points);
            Repaint(dlg);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LISTING), "");
            EXPECT_TRUE(dlg.m_arrPoints.empty());
            EXPECT_TRUE(dlg.GraphPoints().empty());
        }
    });
}

// Stored rows, chosen through the record browser as an operator chooses them.
class AmpFreqStored : public AmpFreq {
protected:
    void SetUp() override {
        AmpFreq::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
    static void Put(CCalibrationDlg& d, const char* station, const SQL_TIMESTAMP_STRUCT& start,
                    const char* sac, const char* fap) {
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(d.m_db,
                                      {.network = "KQZ",
                                       .location = "00",
                                       .station = station,
                                       .channel = "BHZ",
                                       .start = start,
                                       .sens = 1,
                                       .idSens = 1,
                                       .freq = 1.0,
                                       .idFreq = 0,
                                       .sac = sac,
                                       .fap = fap},
                                      error))
            << error;
    }
};

TEST_F(AmpFreqStored, TheShownRecordIsComputedInEitherView) {
    RunMain({}, [&](CCalibrationDlg& main) {
        Put(main, "ARU", MakeTimestamp(2010, 1, 5),
            "ZEROS 2|POLES 2|-4.44 4.44|-4.44 -4.44|CONSTANT 0.4",
            " 0.5000000  1.0000000e+002  0.0| 8.0000000  4.0000000e+002  0.0|");
        main.FillSelectors();
        ASSERT_EQ(main.GetDlgItemText(IDC_STATION), "ARU");
        main.Click(ID_AMP_FREQ);
        CAmpFreqDlg& dlg = *main.m_pAmpFreqDlg;
        Repaint(dlg);
        auto lines = Listing(dlg);
        ASSERT_EQ(lines.size(), 1234u);
        EXPECT_EQ(lines.front().substr(0, 10), " 0.0010000");
        EXPECT_EQ(lines.back().substr(0, 10), "19.9000000");

        main.Click(IDC_VIEW_FAP);  // the stored FAP view
        Repaint(dlg);
        lines = Listing(dlg);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(Field(lines[0], 1), 1e5, 1e-9);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LOW), "0.500000");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_HIGH), "8.000000");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS), "2");

        // The page's title comes from the browser's selectors.
        test::RecordingDevice device(6600, 5100);
        {
            QPainter painter(&device);
            dlg.PrintPage(painter, QRect(0, 0, 6600, 5100));
        }
        ASSERT_EQ(device.engine.texts.size(), 3u);
        EXPECT_EQ(device.engine.texts[2].text,
                  QStringLiteral("Станция: ARU   Канал: BHZ   Время: 2010.01.05 00:00:00"));
    });
}

// ---- the graph as the window shows it ----

// The window as it shows, and the graph rectangle in it.
QImage Grab(CAmpFreqDlg& dlg, QRect& graph) {
    QWidget* client = dlg.GetDlgItem(IDC_AF_GRAPH)->parentWidget();
    graph = dlg.m_rcGraph;
    return client->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int CountIn(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// Columns inside the graph (away from its border) that hold black: the decade lines.
int DecadeLines(const QImage& image, QRect graph) {
    int lines = 0;
    for (int x = graph.left() + 3; x < graph.right() - 2; ++x) {
        if (CountIn(image, QRect(x, graph.top() + 4, 1, graph.height() - 8), Qt::black) > 10)
            ++lines;
    }
    return lines;
}

TEST_F(AmpFreq, TheGraphFollowsTheCurveAndTheAxes) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac});
        Repaint(dlg);
        QRect g;
        QImage image = Grab(dlg, g);
        EXPECT_EQ(DecadeLines(image, g), 4);
        EXPECT_GT(CountIn(image, g, QColor(255, 0, 0)), 100);

        // Linear frequency axis: the decade lines go.
        dlg.Click(IDC_AF_LOG_X);
        image = Grab(dlg, g);
        EXPECT_EQ(DecadeLines(image, g), 0);
        dlg.Click(IDC_AF_LOG_X);

        // High / low not above 10: no decade lines.
        dlg.SetDlgItemText(IDC_AF_LOW, "2");
        dlg.SetDlgItemText(IDC_AF_HIGH, "20");
        dlg.Click(IDC_AF_COMPUTE);
        image = Grab(dlg, g);
        EXPECT_EQ(DecadeLines(image, g), 0);

        // A two-point FAP table on linear axes: from the low left to the high right corner.
        Show(main, {.stored = "1 200 0\r\n2 400 0\r\n", .viewFap = true});
        dlg.Click(IDC_AF_LOG_X);
        dlg.Click(IDC_AF_LOG_Y);
        image = Grab(dlg, g);
        const int left = g.left(), top = g.top(), right = g.left() + g.width(),
                  bottom = g.top() + g.height();
        auto redNear = [&](int x, int y) {
            return CountIn(image, QRect(x - 1, y - 1, 3, 3), QColor(255, 0, 0)) > 0;
        };
        EXPECT_TRUE(redNear(left + 2, bottom - 4));
        EXPECT_TRUE(redNear(right - 2, top + 4));
        EXPECT_FALSE(redNear(left + 2, top + 4));
        EXPECT_EQ(DecadeLines(image, g), 0);

        // A flat curve (an empty pole-zero text, with no row shown, in the counts form is 0
        // everywhere): one line across the middle.
        Show(main, {.stored = "", .time = ""});
        dlg.Click(IDC_AF_FROM_DB);
        image = Grab(dlg, g);
        const int ymid = bottom - (bottom - top) / 2;
        EXPECT_TRUE(redNear(left + 1, ymid));
        EXPECT_TRUE(redNear(right - 4, ymid));
        EXPECT_EQ(CountIn(image, QRect(left, top, g.width(), ymid - 2 - top), QColor(255, 0, 0)),
                  0);

        // High below low: a white graph.
        Show(main, {.stored = kScherbaumSac});
        dlg.SetDlgItemText(IDC_AF_LOW, "20");
        dlg.SetDlgItemText(IDC_AF_HIGH, "0.001");
        dlg.Click(IDC_AF_COMPUTE);
        image = Grab(dlg, g);
        EXPECT_EQ(CountIn(image, g, Qt::white), g.width() * g.height());
    });
}

// A row shown without a response of the view's family: no curve, and the graph, the page
// and the write say why.
TEST_F(AmpFreq, ARowWithoutAResponseOfTheViewsFamilySaysSo) {
    struct Case {
        bool viewFap;
        const char* notice;
    };
    const Case cases[] = {{false, "Нет отклика SAC в записи .TMK..SHE"},
                          {true, "Нет отклика FAP в записи .TMK..SHE"}};
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.notice);
            Show(main, {.stored = "", .viewFap = c.viewFap, .station = "TMK", .channel = "SHE"});
            Repaint(dlg);
            EXPECT_TRUE(dlg.m_arrPoints.empty());
            EXPECT_TRUE(dlg.GraphPoints().empty());
            EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_LISTING), "");
            EXPECT_EQ(dlg.GraphNotice(), c.notice);
            EXPECT_EQ(dlg.Page().values.notice, c.notice);
            // The graph shows the words in black, and no red line.
            QRect g;
            const QImage image = Grab(dlg, g);
            EXPECT_EQ(CountIn(image, g, QColor(255, 0, 0)), 0);
            int dark = 0;
            for (int y = g.top(); y < g.top() + g.height(); ++y)
                for (int x = g.left(); x < g.left() + g.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 100;
            EXPECT_GT(dark, 50);
            script.boxes.boxes.clear();
            dlg.Click(IDC_AF_WRITE_FILE);
            ASSERT_EQ(script.boxes.boxes.size(), 1u);
            EXPECT_EQ(script.boxes.boxes[0].text, c.notice);
            EXPECT_TRUE(script.fileRequests.empty()) << "no file is offered";
        }
    });
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(AmpFreq, RecomputingOnRepaintStartsNoRepaintLoop) {
    Run([](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kThreePointFap, .viewFap = true});
        PaintCounter counter;
        QWidget* client = dlg.GetDlgItem(IDC_AF_GRAPH)->parentWidget();
        client->installEventFilter(&counter);
        dlg.Invalidate();
        for (int i = 0; i < 50; ++i) QApplication::processEvents();
        const int settled = counter.paints;
        EXPECT_GE(settled, 1);
        EXPECT_LE(settled, 4);
        for (int i = 0; i < 50; ++i) QApplication::processEvents();
        EXPECT_EQ(counter.paints, settled);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS), "3");
        client->removeEventFilter(&counter);
    });
}

// ---- writing the curve to a file ----

class WriteCurve : public AmpFreq {
protected:
    // Writes the window's listing with the layout answer (IDC_FORMAT_FAP_KVQ, IDC_FORMAT_FAP_GSE2,
    // 0 for Cancel) to `name` in the working folder; the file's bytes.
    std::string Write(CAmpFreqDlg& dlg, int layout, const std::string& name = "curve.fap") {
        const std::string path = work / name;
        script.chooseFile = [path](const FileDialogRequest&) {
            return std::optional<std::string>(path);
        };
        on[IDD_FILE_FORMAT] = [layout](Dialog& d) {
            formatHidden = !d.IsItemVisible(IDC_FORMAT_SAC);
            formatPreselected = d.IsDlgButtonChecked(IDC_FORMAT_FAP_KVQ);
            if (layout == 0) {
                d.Click(IDCANCEL);
                return;
            }
            d.CheckRadioButton(IDC_FORMAT_SAC, IDC_FORMAT_FAP_GSE2, layout);
            d.Click(IDOK);
        };
        script.boxes.boxes.clear();
        dlg.Click(IDC_AF_WRITE_FILE);
        return ReadFile(path);
    }
    static inline bool formatHidden = false;
    static inline bool formatPreselected = false;
};

std::string Header(const std::string& station, const std::string& channel, const std::string& time,
                   int n, const std::string& label) {
    std::string header;
    BuildFapHeader(header, station, channel, time, n, label);
    std::string crlf;
    for (char c : header) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

TEST_F(WriteCurve, EachLayoutAndFormConvertsTheListedAmplitudes) {
    struct Case {
        int layout;  // answer of the format question
        int form;    // unit radio
        const char* label;
        double (*amplitude)(double listed);  // nullptr: the lines as listed
    };
    // clang-format off
    const Case cases[] = {
        {IDC_FORMAT_FAP_KVQ, IDC_AF_UNIT_COUNTS, "KVQ", [](double a) { return a * 0.001; }},
        {IDC_FORMAT_FAP_KVQ, IDC_AF_UNIT_NM, "KVQ", [](double a) { return 1e18 / a; }},
        {IDC_FORMAT_FAP_GSE2, IDC_AF_UNIT_COUNTS, "GSE2", [](double a) { return 1e21 / a; }},
        {IDC_FORMAT_FAP_GSE2, IDC_AF_UNIT_NM, "GSE2", nullptr},
        {0, IDC_AF_UNIT_COUNTS, "", nullptr},
        {0, IDC_AF_UNIT_NM, "", nullptr},
    };
    // clang-format on
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kThreePointFap,
                    .viewFap = true,
                    .station = "ABC",
                    .channel = "BHZ",
                    .time = "2013.05.17 10:00:00 / 2014.01.01 00:00:00"});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.layout) + " " + std::to_string(c.form));
            dlg.Click(c.form);
            const std::string listing = dlg.GetDlgItemText(IDC_AF_LISTING);
            const std::string file = Write(dlg, c.layout);
            EXPECT_TRUE(formatHidden);
            EXPECT_TRUE(formatPreselected);
            const std::string header =
                Header("ABC", "BHZ", "2013.05.17 10:00:00 / 2014.01.01 00:00:00", 3, c.label);
            ASSERT_EQ(file.substr(0, header.size()), header);
            const std::string body = file.substr(header.size());
            if (!c.amplitude) {
                EXPECT_EQ(body, listing);
            } else {
                const auto written = Lines(body);
                const auto listed = Lines(listing);
                ASSERT_EQ(written.size(), 3u);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_DOUBLE_EQ(Field(written[i], 0), Field(listed[i], 0));
                    EXPECT_NEAR(Field(written[i], 1) / c.amplitude(Field(listed[i], 1)), 1.0, 1e-6);
                }
                EXPECT_EQ(body.substr(body.size() - 2), "\r\n");
            }
            ASSERT_EQ(script.boxes.boxes.size(), 1u);
            EXPECT_EQ(script.boxes.boxes[0].text, "Запись прошла успешно!");
            EXPECT_EQ(script.boxes.boxes[0].caption, "Запись в файл");
            EXPECT_EQ(script.boxes.boxes[0].flags & MB_ICONMASK, MB_ICONINFORMATION);
        }
        // The save dialog: the default name with the month, the filter, the overwrite prompt.
        ASSERT_FALSE(script.fileRequests.empty());
        const FileDialogRequest& r = script.fileRequests.back();
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.initialName, "ABC_BHZ_2013may17");
        EXPECT_EQ(r.filter, "FAP (*.fap)|*.fap|All Files (*.*)|*.*||");
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_TRUE(r.defaultExt.empty() || r.defaultExt == "*");
    });
}

// A curve of the loaded file is named and headed by the file's channel and epoch, not by the
// row the left panel shows.
TEST_F(WriteCurve, ACurveOfTheLoadedFileIsNamedByItsOwnChannel) {
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac,
                    .file = kScherbaumSac,
                    .fileLabel = "Файл(SAC): IU.ANMO.10.BHZ.xml",
                    .station = "VSK",
                    .channel = "BHE",
                    .time = "2021.06.01 00:00:00",
                    .fileStation = "ANMO",
                    .fileChannel = "BHZ",
                    .fileTime = "2012.03.13 08:10:00 / 2599.12.31 23:59:59"});
        Repaint(dlg);
        dlg.Click(IDC_AF_FROM_FILE);
        const std::string file = Write(dlg, IDC_FORMAT_FAP_KVQ);
        EXPECT_EQ(script.fileRequests.back().initialName, "ANMO_BHZ_2012mar13");
        const std::string header =
            Header("ANMO", "BHZ", "2012.03.13 08:10:00 / 2599.12.31 23:59:59", 1234, "KVQ");
        EXPECT_EQ(file.substr(0, header.size()), header);
        EXPECT_EQ(file.find("VSK"), std::string::npos);
    });
}

TEST_F(WriteCurve, A1234LineListingCountsItsTripletsAndKeepsItsLines) {
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac, .time = "2013.10.05 12:00:00"});
        dlg.Click(IDC_AF_UNIT_NM);
        const std::string listing = dlg.GetDlgItemText(IDC_AF_LISTING);
        ASSERT_EQ(Lines(listing).size(), 1234u);
        const std::string file = Write(dlg, IDC_FORMAT_FAP_GSE2);
        const auto lines = Lines(file);
        ASSERT_EQ(lines.size(), 2u + 1234u);
        EXPECT_EQ(lines[1], "FAP2 0  C               999 GSE2 FAP Triplets 1234");
        EXPECT_EQ(file.substr(file.size() - listing.size()), listing);
        EXPECT_EQ(script.fileRequests.back().initialName, "ABC_BHZ_2013okt05");
    });
}

TEST_F(WriteCurve, CancelledOrImpossibleWritesLeaveNoFile) {
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kThreePointFap, .viewFap = true});
        // The save dialog cancelled: no file, no box.
        script.chooseFile = [](const FileDialogRequest&) { return std::optional<std::string>(); };
        script.boxes.boxes.clear();
        dlg.Click(IDC_AF_WRITE_FILE);
        EXPECT_TRUE(script.boxes.boxes.empty());
        EXPECT_FALSE(std::filesystem::exists(work / "curve.fap"));

        // A folder that does not exist: reported, nothing written.
        Write(dlg, IDC_FORMAT_FAP_KVQ, "no-such-folder/curve.fap");
        ASSERT_EQ(script.boxes.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.boxes[0].text, "Ошибка при попытке записи в файл");
        EXPECT_EQ(script.boxes.boxes[0].caption, "Запись в файл");
        EXPECT_EQ(script.boxes.boxes[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_FALSE(std::filesystem::exists(work / "no-such-folder"));

        // An existing file is replaced whole; nothing else is left in the folder.
        WriteFile(work / "old.fap", std::string(100000, 'x'));
        const std::string file = Write(dlg, IDC_FORMAT_FAP_KVQ, "old.fap");
        EXPECT_EQ(file.substr(0, 5), "CAL2 ");
        EXPECT_EQ(file.find('x'), std::string::npos);
        // Nothing half-written stays beside it.
        for (const auto& e : std::filesystem::directory_iterator(work.path())) {
            EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
        }
    });
}

TEST(AmpFreqAlone, WithoutAMainWindowWritingIsRefused) {
    App();
    Script script;
    ScriptScope scope(script);
    CAmpFreqDlg dlg;
    dlg.Create();
    dlg.Click(IDC_AF_WRITE_FILE);
    ASSERT_EQ(script.boxes.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.boxes[0].text, "Ошибка при попытке записи в файл");
    EXPECT_EQ(script.boxes.boxes[0].caption, "Запись в файл");
    EXPECT_EQ(script.boxes.boxes[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_TRUE(script.fileRequests.empty());
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace veskarin::test
