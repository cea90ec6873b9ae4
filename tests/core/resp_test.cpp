// RESP files: the real files' blocks, their SAC text by the IRIS convention against the data
// centres' own SAC files of the same channels, every line end, and the faults of a bad file
// named by file, block and field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/format_registry.h"
#include "import/resp_files.h"
#include "import/response_blocks.h"
#include "import/stationxml.h"
#include "response/full_response.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

// Both directories come from macros that the build must define as string literals. The trailing
// slash is part of the constant, so a file name is appended to it directly.
const std::string kResp = std::string(VESKARIN_RESP) + "/";
const std::string kReal = std::string(VESKARIN_FIXTURES) + "/realdata/";

// An open epoch, one with no end, gives the empty string. A test can therefore compare an end with
// "" to require that it is open.
std::string End(const ChannelEpoch& e) {
    return e.interval.end ? FormatTimestamp(*e.interval.end) : "";
}

// Takes the same route as a file on disk, splitting into lines and then reading, but from bytes in
// memory. The name serves only to identify the source, and the fault messages are expected to
// repeat it.
RespRead ReadText(const std::string& bytes, std::string_view name = "RESP.TEST") {
    return ReadRespLines(SplitFileLines(bytes), name);
}

// The reference points into the epoch, so the epoch must outlive it. std::get throws
// std::bad_variant_access when the epoch holds another kind of response, which fails the test
// instead of reading wrong data.
const PoleZeroResponse& Pz(const ChannelEpoch& e) { return std::get<PoleZeroResponse>(e.response); }

TEST(Resp, RealFilesGiveTheirEpochs) {
    const struct {
        std::string file, id, start, end;
        // True when the epoch must have SAC text and no refusal. False means the reverse: a reason
        // is given and the text is empty, yet the id, times and stages must still be read, as the
        // LDO case checks.
        bool stored;
        // The number of stages kept in the chain, which is checked for the refused epoch as well.
        std::size_t stages;
    } cases[] = {
        {"RESP.ANMO.IU.00.BHZ", "IU.ANMO.00.BHZ", "2002.11.19 21:07:00", "2008.06.30 00:00:00",
         true, 6},
        {"RESP.BW.FURT..EHZ", "BW.FURT..EHZ", "2001.01.01 00:00:00", "", true, 4},
        {"RESP.NZ.CRLZ.10.HHZ", "NZ.CRLZ.10.HHZ", "2003.03.12 00:00:00", "", true, 6},
        {"RESP.NZ.CRLZ.10.HHZ.windows", "NZ.CRLZ.10.HHZ", "2003.03.12 00:00:00", "", true, 6},
        {"RESP.SG.ST..LDO", "SG.ST..LDO", "1997.02.01 00:00:00", "", false, 2},
        {"RESP.XX.NR008..HHZ.130.1.100", "XX.NR008..HHZ", "2006.01.01 00:00:00", "", true, 11},
        {"RESP.XX.NS007..BHZ.CMG3T.120.1500", "XX.NS007..BHZ", "2006.01.01 00:00:00", "", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The empty second argument supplies no format chooser, so the reader has to settle on the
        // format without being told.
        const ResponseFile file = ReadResponseFile(kResp + c.file, {});
        ASSERT_EQ(file.status, LOAD_OK) << file.message;
        // An ASSERT and not an EXPECT, because blocks[0] is taken on the next line and must exist.
        ASSERT_EQ(file.blocks.size(), 1u);
        const ChannelEpoch& e = file.blocks[0].epoch;
        EXPECT_EQ(e.id.network + "." + e.id.station + "." + e.id.location + "." + e.id.channel,
                  c.id);
        EXPECT_EQ(FormatTimestamp(e.interval.start), c.start);
        EXPECT_EQ(End(e), c.end);
        // The refusal is printed on a mismatch, so an epoch refused unexpectedly shows its reason
        // in the test log.
        EXPECT_EQ(e.refusal.empty(), c.stored) << e.refusal;
        EXPECT_EQ(e.text.empty(), !c.stored);
        EXPECT_EQ(Pz(e).stages.size(), c.stages);
    }
}

// The roots of two responses as sets, each to the digits the coarser file gives.
void ExpectSameRoots(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    // A fatal failure here leaves only this helper, not the calling test, which goes on with its
    // next check.
    ASSERT_EQ(a.size(), b.size());
    // Each root of b may be matched once. A double zero at the origin in a therefore needs two
    // zeros there in b; without the marks one zero would satisfy both.
    std::vector<bool> used(b.size());
    for (const Complex& x : a) {
        bool found = false;
        for (std::size_t i = 0; i < b.size() && !found; ++i) {
            // The tolerance is relative to the size of the root: a root of modulus 10 accepts a
            // distance of 0.002. The floor of 1e-9 keeps the tolerance above zero for a root at
            // the origin, where it becomes 2e-13.
            const double scale = std::max(1e-9, std::hypot(x.re, x.im));
            if (!used[i] && std::hypot(x.re - b[i].re, x.im - b[i].im) <= 2e-4 * scale)
                found = used[i] = true;
        }
        EXPECT_TRUE(found) << x.re << " " << x.im;
    }
}

// The data centres' SAC files of the same channels: the Hz stage of CRLZ scaled by 2 pi and
// its unit to metres give the NSCL file's roots and constant; ANMO's SAC file, of a later
// revision of the same epoch (its A0 and gains differ in the fourth digit), has its roots.
TEST(Resp, AgreesWithTheDataCentresSacFiles) {
    const struct {
        std::string resp, sac;
        // Whether the constants are compared too. It is false where the two files state different
        // gains, so that only their ids, times and roots can agree.
        bool constant;
    } cases[] = {
        {"RESP.NZ.CRLZ.10.HHZ", "NZCRLZ_HHZ10.pz", true},
        {"RESP.ANMO.IU.00.BHZ", "IU.ANMO.00.BHZ.sacpz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resp);
        const ResponseFile resp = ReadResponseFile(kResp + c.resp, {});
        const ResponseFile sac = ReadResponseFile(kReal + c.sac, {});
        ASSERT_EQ(resp.status, LOAD_OK);
        ASSERT_EQ(sac.status, LOAD_OK);
        const ChannelEpoch& r = resp.blocks[0].epoch;
        const ChannelEpoch& s = sac.blocks[0].epoch;
        EXPECT_EQ(r.id.network, s.id.network);
        EXPECT_EQ(r.id.station, s.id.station);
        EXPECT_EQ(r.id.location, s.id.location);
        EXPECT_EQ(r.id.channel, s.id.channel);
        // Times are compared as formatted text, which makes a failure readable.
        EXPECT_EQ(FormatTimestamp(r.interval.start), FormatTimestamp(s.interval.start));
        EXPECT_EQ(End(r), End(s));
        ExpectSameRoots(Pz(r).zeros, Pz(s).zeros);
        ExpectSameRoots(Pz(r).poles, Pz(s).poles);
        if (c.constant) {
            // The ratio is checked, not the difference, so the tolerance of 1e-4 is relative
            // whatever the magnitude of the constant.
            EXPECT_NEAR(Pz(r).constant / Pz(s).constant, 1.0, 1e-4);
        }
    }
}

// LF, CR LF and CR alone give the same blocks, text and numbers.
TEST(Resp, EveryLineEndReadsAlike) {
    // All three variants are made from this one file, so a difference between the results can come
    // only from the line ends.
    const std::string lf = test::ReadFile(kResp + "RESP.NZ.CRLZ.10.HHZ");
    std::string crlf, cr;
    for (char ch : lf) {
        // Both branches have to be strings because one line end becomes two characters; the CR
        // variant below replaces one character by one.
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        cr += ch == '\n' ? '\r' : ch;
    }
    const RespRead a = ReadText(lf), b = ReadText(crlf), c = ReadText(cr);
    ASSERT_EQ(a.epochs.size(), 1u);
    ASSERT_EQ(b.epochs.size(), 1u);
    ASSERT_EQ(c.epochs.size(), 1u);
    EXPECT_EQ(a.epochs[0].text, b.epochs[0].text);
    EXPECT_EQ(a.epochs[0].text, c.epochs[0].text);
    // Equal text alone would not show a stage lost from the chain, so the stage counts are
    // compared as well.
    EXPECT_EQ(Pz(a.epochs[0]).stages.size(), Pz(c.epochs[0]).stages.size());
    // Recognising the format is a separate step from reading it, and it too must work when CR is
    // the only line end.
    EXPECT_TRUE(IsRespFile(SplitFileLines(cr)));
}

// A small channel for the faults below.
std::string Channel(const std::string& station, const std::string& start, const std::string& end,
                    const std::string& stages) {
    return "#\nB050F03     Station:     " + station +
           "\nB050F16     Network:     XX\n"
           "B052F03     Location:    ??\nB052F04     Channel:     BHZ\n"
           "B052F22     Start date:  " +
           start + "\nB052F23     End date:    " + end + "\n" + stages;
}

std::string PzStage(const std::string& type = "A", const std::string& zeros = "2",
                    const std::string& a0 = "1.0") {
    // The zeros argument changes only the declared count, while two zeros are always listed.
    // Passing "3" therefore makes a file whose count and list disagree. The defaults give poles at
    // -1 ± i, A0 of 1 and a gain of 100 at 1 Hz.
    return "B053F03     Transfer function type:  " + type +
           "\n"
           "B053F04     Stage sequence number:   1\n"
           "B053F05     Response in units lookup: M/S - Velocity\n"
           "B053F06     Response out units lookup: V - Volts\n"
           "B053F07     A0 normalization factor: " +
           a0 +
           "\n"
           "B053F08     Normalization frequency: 1\n"
           "B053F09     Number of zeroes:  " +
           zeros +
           "\n"
           "B053F14     Number of poles:   2\n"
           "B053F10-13    0  0.0 0.0 0 0\nB053F10-13    1  0.0 0.0 0 0\n"
           "B053F15-18    0  -1.0 1.0 0 0\nB053F15-18    1  -1.0 -1.0 0 0\n"
           "B058F03     Stage sequence number:  1\nB058F04     Gain:  100\n"
           "B058F05     Frequency of gain:  1 HZ\n";
}

// Rate and factor are passed as text so that a test can write impossible values. The stage is
// always number 2, so it is meant to follow the stage 1 that PzStage writes.
std::string Decimation(const std::string& rate, const std::string& factor) {
    return "B057F03     Stage sequence number:  2\nB057F04     Input sample rate:  " + rate +
           "\nB057F05     Decimation factor:  " + factor +
           "\nB057F06     Decimation offset:  0\nB057F07     Estimated delay (seconds):  0\n"
           "B057F08     Correction applied (seconds):  0\n";
}

TEST(Resp, EpochsTimesAndSeveralChannels) {
    // The dates cover the accepted forms: a day without a time, a time without seconds, and
    // seconds with a fraction. The ends cover the words for no end, a far year and a real date.
    const std::string text =
        Channel("AAA", "2001,032", "No Ending Time", PzStage()) +
        Channel("BBB", "2004,366,23:59", "2037,365,23:59:59", PzStage("B")) +
        Channel("CCC", "2010,001,01:02:03.4567", "2011,059,12:00:00.0000", PzStage());
    const RespRead r = ReadText(text);
    // The fault is checked first so that a refused text reports its reason before the count of
    // epochs fails.
    ASSERT_TRUE(r.fault.empty()) << r.fault;
    ASSERT_EQ(r.epochs.size(), 3u);
    // Day 32 of 2001 is one day past the 31 of January, hence 1 February; the missing time is read
    // as midnight.
    EXPECT_EQ(FormatTimestamp(r.epochs[0].interval.start), "2001.02.01 00:00:00");
    EXPECT_EQ(End(r.epochs[0]), "");
    // 2004 is a leap year, so day 366 exists and is 31 December. The missing seconds are read as
    // zero.
    EXPECT_EQ(FormatTimestamp(r.epochs[1].interval.start), "2004.12.31 23:59:00");
    EXPECT_EQ(End(r.epochs[1]), "") << "an end in 2037 is open";
    // The fraction .4567 is not shown: the expected text stops at whole seconds.
    EXPECT_EQ(FormatTimestamp(r.epochs[2].interval.start), "2010.01.01 01:02:03");
    // Day 59 of 2011 is 31 + 28, the last day of February in a common year.
    EXPECT_EQ(End(r.epochs[2]), "2011.02.28 12:00:00");
    EXPECT_EQ(r.epochs[1].id.location, "");
    // Hz: roots * 2 pi, A0 * (2 pi)^0; velocity: one more zero at the origin; CONSTANT = A0 *
    // the product of the stage gains, there being no stage 0
    EXPECT_NEAR(Pz(r.epochs[1]).poles[0].re, -2.0 * M_PI, 1e-12);
    // Two zeros are listed in the stage, and the velocity input adds the third.
    EXPECT_EQ(Pz(r.epochs[0]).zeros.size(), 3u);
    // A0 of 1.0 times the single stage gain of 100. Type A is already in radians per second, so no
    // power of 2 pi enters.
    EXPECT_DOUBLE_EQ(Pz(r.epochs[0]).constant, 100.0);
}

TEST(Resp, BadFilesNameFileBlockAndField) {
    const std::string good = Channel("AAA", "2001,032", "No Ending Time", PzStage());
    // Each case joins valid pieces and spoils one value. In the first, the good channel is block
    // 1, so the fault must be reported in block 2. The cut text keeps 20 characters of the second
    // pole's line and so ends at "-1.", inside the real part. The case with a million coefficients
    // lists just one.
    const struct {
        // Both field and what are substrings looked for in the message, so its other wording may
        // change without breaking the test.
        std::string text, field, what;
    } cases[] = {
        {good + Channel("BBB", "2001,032", "No Ending Time", PzStage("A", "3")), "блок 2, B053F09",
         "объявлено 3, перечислено 2"},
        {Channel("AAA", "2001,032", "No Ending Time",
                 PzStage().substr(0, PzStage().find("B053F15-18    1") + 20)),
         "B053F15-18", "строка обрезана"},
        {Channel("AAA", "2001,032", "No Ending Time", PzStage("A", "2", "nan")), "B053F07",
         "«nan»"},
        {Channel("AAA", "2001,032", "No Ending Time", PzStage("A", "2", "inf")), "B053F07",
         "«inf»"},
        {good + Decimation("100", "0"), "B057F05", "коэффициент децимации 0"},
        {good + Decimation("0", "1"), "B057F04", "частота дискретизации"},
        {good + "B061F03  Stage sequence number: 3\nB061F05  Symmetry type: A\n"
                "B061F08  Number of Coefficients: 1000000\nB061F09  0  1.0\n",
         "B061F08", "1000000"},
        {Channel("AAA", "2001,367", "No Ending Time", PzStage()), "B052F22", "2001,367"},
        {Channel("AAA", "2001,032", "No Ending Time", PzStage("X")), "B053F03", "«X»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RespRead r = ReadText(c.text, "RESP.BAD");
        // One bad block discards the whole file: no epoch comes back even when the channel before
        // it is valid.
        EXPECT_TRUE(r.epochs.empty());
        EXPECT_NE(r.fault.find("RESP.BAD"), std::string::npos) << r.fault;
        EXPECT_NE(r.fault.find(c.field), std::string::npos) << r.fault;
        EXPECT_NE(r.fault.find(c.what), std::string::npos) << r.fault;
    }
    // through the registry the file is refused whole with that message
    const std::vector<std::string> lines = SplitFileLines(cases[0].text);
    // The first case is used again because it begins with a good channel, which must not load
    // either.
    const ResponseFile file = ReadResponseBlocks(lines, "RESP.BAD", "", {});
    EXPECT_EQ(file.status, LOAD_INVALID);
    EXPECT_NE(file.message.find("B053F09"), std::string::npos);
}

// The complete response of every stage against evalresp's (default options) at its own
// frequencies: amplitude to its six digits, phase to 0.01 degree (modulo a turn).  FURT's
// sensor states its gain at 2 Hz and its A0 at 3 Hz, and its taps sum to 0.9992 and 1.0056
// with their gains at 0 Hz: the stages are brought to their gains there (3 % in all).
TEST(Resp, CompleteResponseEqualsEvalresp) {
    const struct {
        std::string file;
        MotionKind motion;
        std::string curve;
    } cases[] = {
        {"RESP.ANMO.IU.00.BHZ", MOTION_DISPLACEMENT, "dis"},
        {"RESP.ANMO.IU.00.BHZ", MOTION_VELOCITY, "vel"},
        {"RESP.BW.FURT..EHZ", MOTION_DISPLACEMENT, "dis"},
        {"RESP.BW.FURT..EHZ", MOTION_VELOCITY, "vel"},
        {"RESP.NZ.CRLZ.10.HHZ", MOTION_DISPLACEMENT, "dis"},
        {"RESP.NZ.CRLZ.10.HHZ.windows", MOTION_VELOCITY, "vel"},
        {"RESP.XX.NR008..HHZ.130.1.100", MOTION_DISPLACEMENT, "dis"},
        {"RESP.XX.NR008..HHZ.130.1.100", MOTION_VELOCITY, "vel"},
        {"RESP.XX.NS007..BHZ.CMG3T.120.1500", MOTION_DISPLACEMENT, "dis"},
        {"RESP.XX.NS007..BHZ.CMG3T.120.1500", MOTION_VELOCITY, "vel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.curve);
        const ResponseFile file = ReadResponseFile(kResp + c.file, {});
        ASSERT_EQ(file.status, LOAD_OK);
        const PoleZeroResponse& pz = Pz(file.blocks[0].epoch);
        // An empty fault means that every stage can be evaluated, which has to hold before the
        // points are asked for.
        ASSERT_EQ(FullResponseFault(pz), "");
        std::vector<double> frequencies, amplitudes, phases;
        std::istringstream ref(
            test::ReadFile(kResp + "evalresp/" + c.file + ".block1." + c.curve + ".txt"));
        for (std::string line; std::getline(ref, line);) {
            // The reference listing may hold blank lines and lines starting with #, neither of
            // which is data.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream in(line);
            double f, a, p;
            in >> f >> a >> p;
            frequencies.push_back(f);
            amplitudes.push_back(a);
            phases.push_back(p);
        }
        // Guards the comparison below: if the reference file were missing or unreadable, the loop
        // would have nothing to compare and the test would pass.
        ASSERT_EQ(frequencies.size(), 25u);
        // The response is computed at the reference's own frequencies, so no interpolation error
        // enters the comparison.
        const std::vector<FullPoint> points =
            FullResponsePoints(pz, frequencies, c.motion, FORM_COUNTS_PER_NM);
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(frequencies[i]);
            // the listing scales as the pole-zero curve does: 1e9 times counts per metre
            EXPECT_NEAR(points[i].amplitude / 1e9 / amplitudes[i], 1.0, 2e-6);
            // Folds the difference into -180 to 180 degrees. Phases of 179.998 and -179.999 differ
            // by 359.997, which becomes -0.003 and passes, as the two directions are nearly the
            // same.
            const double turn = std::remainder(points[i].phase - phases[i], 360.0);
            EXPECT_NEAR(turn, 0.0, 0.01);
        }
    }
}

// The stages of a chain written as StationXML, as a data centre writes the same epoch.
std::string StationXmlOf(const ChannelEpoch& e) {
    // The epoch must have a sensitivity, since its value and frequency are read below without a
    // check. The start date written is a fixed one, not the epoch's, so the result serves for
    // comparing responses and not intervals.
    const PoleZeroResponse& pz = Pz(e);
    // Seventeen significant digits bring a double back exactly when it is read again. With fewer,
    // the comparisons to 1e-12 would measure the rounding of the text. The longest such number has
    // 24 characters, so 40 are enough.
    auto n = [](double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    auto units = [](const ResponseStage& s) {
        return "<InputUnits><Name>" + s.inputUnits + "</Name></InputUnits><OutputUnits><Name>" +
               s.outputUnits + "</Name></OutputUnits>";
    };
    std::string x =
        "<?xml version=\"1.0\"?><FDSNStationXML xmlns=\"http://www.fdsn.org/xml/station/1\">"
        "<Network code=\"" +
        e.id.network + "\"><Station code=\"" + e.id.station + "\"><Channel code=\"" + e.id.channel +
        "\" locationCode=\"" + e.id.location +
        "\" startDate=\"2001-01-01T00:00:00\"><Response><InstrumentSensitivity><Value>" +
        n(pz.sensitivity->value) + "</Value><Frequency>" + n(pz.sensitivity->frequency) +
        "</Frequency><InputUnits><Name>" + pz.inputUnits +
        "</Name></InputUnits></InstrumentSensitivity>";
    for (const ResponseStage& s : pz.stages) {
        x += "<Stage number=\"" + std::to_string(s.number) + "\">";
        // The type label and the roots come from the same stage, so the StationXML reader has to
        // do the conversion from hertz itself. Every domain other than LaplaceHertz is written as
        // radians per second.
        if (s.filter == StageFilter::PoleZero) {
            x += "<PolesZeros>" + units(s) + "<PzTransferFunctionType>" +
                 (s.domain == StageDomain::LaplaceHertz ? "LAPLACE (HERTZ)"
                                                        : "LAPLACE (RADIANS/SECOND)") +
                 "</PzTransferFunctionType><NormalizationFactor>" + n(s.normalization) +
                 "</NormalizationFactor><NormalizationFrequency>" + n(s.normalizationFrequency) +
                 "</NormalizationFrequency>";
            for (const Complex& z : s.zeros)
                x += "<Zero><Real>" + n(z.re) + "</Real><Imaginary>" + n(z.im) +
                     "</Imaginary></Zero>";
            for (const Complex& p : s.poles)
                x += "<Pole><Real>" + n(p.re) + "</Real><Imaginary>" + n(p.im) +
                     "</Imaginary></Pole>";
            x += "</PolesZeros>";
        } else if (s.filter == StageFilter::Coefficients) {
            // Only numerators are written and the type is always DIGITAL, so the chain to be
            // converted must not depend on denominators.
            x += "<Coefficients>" + units(s) +
                 "<CfTransferFunctionType>DIGITAL</CfTransferFunctionType>";
            for (double c : s.numerators) x += "<Numerator>" + n(c) + "</Numerator>";
            x += "</Coefficients>";
        } else if (s.filter == StageFilter::Fir) {
            // The symmetry label goes out with the taps as the stage keeps them, and anything
            // neither even nor odd becomes NONE.
            x += "<FIR>" + units(s) + "<Symmetry>" +
                 (s.symmetry == FirSymmetry::Even  ? "EVEN"
                  : s.symmetry == FirSymmetry::Odd ? "ODD"
                                                   : "NONE") +
                 "</Symmetry>";
            for (double c : s.numerators)
                x += "<NumeratorCoefficient>" + n(c) + "</NumeratorCoefficient>";
            x += "</FIR>";
        }
        // A stage with none of the three filters above still gets its element, holding only its
        // number and whatever decimation and gain it has. The offset is always written as 0.
        if (s.decimation)
            x += "<Decimation><InputSampleRate>" + n(s.decimation->inputRate) +
                 "</InputSampleRate><Factor>" + std::to_string(s.decimation->factor) +
                 "</Factor><Offset>0</Offset><Delay>" + n(s.decimation->delay) +
                 "</Delay><Correction>" + n(s.decimation->correction) +
                 "</Correction></Decimation>";
        // The element is left out when the stage states no gain, so that the file does not claim
        // one.
        if (s.hasGain)
            x += "<StageGain><Value>" + n(s.gain) + "</Value><Frequency>" + n(s.gainFrequency) +
                 "</Frequency></StageGain>";
        x += "</Stage>";
    }
    return x + "</Response></Channel></Station></Network></FDSNStationXML>";
}

// A StationXML epoch with every stage of a RESP epoch has the same complete response and the
// same SAC numbers: the two readers keep the chains alike.
TEST(Resp, StationXmlOfTheSameEpochHasTheSameCompleteResponse) {
    for (const std::string file :
         {"RESP.BW.FURT..EHZ", "RESP.NZ.CRLZ.10.HHZ", "RESP.ANMO.IU.00.BHZ"}) {
        SCOPED_TRACE(file);
        const ResponseFile resp = ReadResponseFile(kResp + file, {});
        ASSERT_EQ(resp.status, LOAD_OK);
        const ChannelEpoch& r = resp.blocks[0].epoch;
        // The chain goes from RESP to stages, to XML text and back through the other reader, so a
        // difference in how either one keeps a stage shows up below.
        const StationXmlRead xml = ReadStationXmlText(StationXmlOf(r));
        ASSERT_EQ(xml.status, STATIONXML_OK) << xml.message;
        ASSERT_EQ(xml.epochs.size(), 1u);
        const PoleZeroResponse& a = Pz(r);
        const PoleZeroResponse& b = Pz(xml.epochs[0]);
        // Stops here if a stage was lost or added, because the curves would then differ at every
        // point and hide the cause.
        ASSERT_EQ(a.stages.size(), b.stages.size());
        EXPECT_EQ(a.zeros.size(), b.zeros.size());
        EXPECT_NEAR(a.constant / b.constant, 1.0, 1e-12);
        // Both responses are evaluated on this one grid, so their points pair up by index.
        const std::vector<double> grid = FullResponseGrid("0.001", "10", "5", true);
        for (MotionKind motion : {MOTION_DISPLACEMENT, MOTION_VELOCITY}) {
            const auto pa = FullResponsePoints(a, grid, motion, FORM_COUNTS_PER_NM);
            const auto pb = FullResponsePoints(b, grid, motion, FORM_COUNTS_PER_NM);
            for (std::size_t i = 0; i < grid.size(); ++i) {
                EXPECT_NEAR(pa[i].amplitude / pb[i].amplitude, 1.0, 1e-12);
                // The phases are compared without folding by a turn, unlike in the evalresp test:
                // both curves come from the same routine and must agree in the turn as well.
                EXPECT_NEAR(pa[i].phase, pb[i].phase, 1e-9);
            }
        }
    }
}

// A stage the program does not evaluate names itself; the chain of taps on a digital stage
// without a rate cannot be evaluated either.
TEST(Resp, StagesThatCannotBeEvaluatedAreNamed) {
    PoleZeroResponse pz;
    // A response without stages has nothing to evaluate and must be reported as a fault, not
    // accepted as an empty chain.
    EXPECT_NE(FullResponseFault(pz), "");
    ResponseStage list;
    list.number = 2;
    list.kind = "ResponseList";
    list.filter = StageFilter::ResponseList;
    // The unsupported stage comes second, after a default one, so the check has to go through the
    // chain and name the stage by its own number and kind.
    pz.stages = {ResponseStage{}, list};
    EXPECT_NE(FullResponseFault(pz).find("2 (ResponseList)"), std::string::npos);
    ResponseStage fir;
    fir.number = 3;
    fir.kind = "FIR";
    fir.filter = StageFilter::Fir;
    fir.numerators = {0.5, 0.5};
    pz.stages = {fir};
    // The taps are present but the stage has no decimation and so no sample rate, without which
    // their spacing in time is unknown.
    EXPECT_NE(FullResponseFault(pz).find("3 (FIR)"), std::string::npos);
    // The qualified name is needed: the helper function Decimation above hides the type of the
    // same name in this scope.
    fir.decimation = veskarin::Decimation{.inputRate = 100.0};
    pz.stages = {fir};
    EXPECT_EQ(FullResponseFault(pz), "");
    // two taps of 0.5 about their middle: cos(pi f / rate), no phase
    const Complex h = StageResponse(fir, 25.0);
    // At 25 Hz and 100 samples per second the taps are a quarter turn apart, 45 degrees either
    // side of the middle. Their sum is 0.5 + 0.5 times cos 45°, about 0.7071, and the imaginary
    // parts cancel.
    EXPECT_NEAR(h.re, std::cos(M_PI * 25.0 / 100.0), 1e-12);
    EXPECT_NEAR(h.im, 0.0, 1e-12);
}

}  // namespace
}  // namespace veskarin
