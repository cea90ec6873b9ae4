/*
 * Checks how StationXML inventories turn into pole-zero responses and the SAC text that holds
 * them. Small documents are assembled from Chan and Stage values by ChannelXml and Document and
 * given to ReadStationXmlText; real inventories under kDir go through ReadStationXmlFile, and
 * later tests send them through ReadResponseFile to check blocks and listing lines. Body reads an
 * epoch's text back, so the conversion is judged by what that text says. Failures come at two
 * levels: a status and message for a whole file, and a refusal for one epoch, which leaves the
 * file's status at STATIONXML_OK.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/data_centre_files.h"
#include "import/response_blocks.h"
#include "import/stationxml.h"
#include "model/sac_serial.h"
#include "response/pole_zero.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

// The folder comes from the build as a macro. Tests read from it and write their altered copies to
// the test temp folder, so the inventories stay as they are.
const std::string kDir = VESKARIN_STATIONXML;

std::string Ts(const SQL_TIMESTAMP_STRUCT& t) { return FormatTimestamp(t); }
// An epoch without an end gives "", so a missing endDate and one read as open-ended compare alike
// with "" in the expected values.
std::string End(const ChannelEpoch& e) { return e.interval.end ? Ts(*e.interval.end) : ""; }

// ---- a small document built by the tests ---------------------------------------------------

struct Stage {
    // Numbers are kept as strings so that a test decides the exact spelling the reader meets, such
    // as "-.0370" without a leading zero or the malformed "-1.0x".
    std::string type = "LAPLACE (RADIANS/SECOND)";
    std::string a0 = "2.0";
    std::vector<std::pair<std::string, std::string>> zeros, poles;
};

// The defaults describe a channel that converts without a refusal, so a test changes just the
// field it is about and any difference in the result comes from that field.
struct Chan {
    std::string unit = "M/S";
    // An empty string leaves the whole InstrumentSensitivity element out of the document.
    std::string sensitivity = "1000";
    // Resetting this leaves out the Stage element. The default stage has neither zeros nor poles,
    // which the reader still accepts.
    std::optional<Stage> paz = Stage{};
    // Unlike `end`, an empty start is still written, as startDate="". An empty `end` drops its
    // attribute altogether.
    std::string start = "2010-01-02T03:04:05";
    std::string end;
    std::string code = "BHZ", location = "00";
};

// `p` is a namespace prefix with its colon, such as "sx:", and goes before element names but not
// before attributes. Values are pasted in without escaping, so a field holding "&" or "<" changes
// the XML itself.
std::string ChannelXml(const Chan& c, const std::string& p = "") {
    std::string s = "<" + p + "Channel code=\"" + c.code + "\" locationCode=\"" + c.location +
                    "\" startDate=\"" + c.start + "\"" +
                    (c.end.empty() ? "" : " endDate=\"" + c.end + "\"") + "><" + p + "Response>";
    if (!c.sensitivity.empty()) {
        s += "<" + p + "InstrumentSensitivity><" + p + "Value>" + c.sensitivity + "</" + p +
             "Value><" + p + "InputUnits><" + p + "Name>" + c.unit + "</" + p + "Name></" + p +
             "InputUnits></" + p + "InstrumentSensitivity>";
    }
    if (c.paz) {
        s += "<" + p + "Stage number=\"1\"><" + p + "PolesZeros><" + p + "InputUnits><" + p +
             "Name>" + c.unit + "</" + p + "Name></" + p + "InputUnits><" + p +
             "PzTransferFunctionType>" + c.paz->type + "</" + p + "PzTransferFunctionType><" + p +
             "NormalizationFactor>" + c.paz->a0 + "</" + p + "NormalizationFactor>";
        // Zeros and poles have the same inner layout and differ in the element name alone, so one
        // lambda writes both, in list order. The tests rely on that order when they compare roots
        // by index.
        auto roots = [&](const char* kind, const auto& list) {
            for (const auto& [re, im] : list) {
                s += "<" + p + kind + "><" + p + "Real>" + re + "</" + p + "Real><" + p +
                     "Imaginary>" + im + "</" + p + "Imaginary></" + p + kind + ">";
            }
        };
        roots("Zero", c.paz->zeros);
        roots("Pole", c.paz->poles);
        s += "</" + p + "PolesZeros></" + p + "Stage>";
    }
    return s + "</" + p + "Response></" + p + "Channel>";
}

// Wraps ready channel elements in one network XX and one station ABC; the codes expected by the
// tests come from here. With `p` "sx:" the declaration becomes xmlns:sx, the colon cut off by the
// substr. The channels carry their own prefix, so a caller can give them a different one on
// purpose.
std::string Document(const std::string& channels, const std::string& p = "") {
    std::string ns =
        p.empty() ? "xmlns=\"http://www.fdsn.org/xml/station/1\""
                  : "xmlns:" + p.substr(0, p.size() - 1) + "=\"http://www.fdsn.org/xml/station/1\"";
    return "<?xml version=\"1.0\"?>\n<" + p + "FDSNStationXML " + ns + " schemaVersion=\"1.2\"><" +
           p + "Network code=\"XX\"><" + p + "Station code=\"ABC\">" + channels + "</" + p +
           "Station></" + p + "Network></" + p + "FDSNStationXML>";
}

// A text that fails to read marks the test as failed, but the function still returns whatever was
// filled in. Callers therefore check that the epoch has no refusal first, since a refused one has
// an empty text.
PoleZeroSet Body(const ChannelEpoch& e) {
    PoleZeroSet set;
    EXPECT_TRUE(ReadSacText(e.text, set)) << e.text;
    return set;
}

// The tolerance is a fraction of the expected value, so an expected 0 allows no deviation at all:
// an imaginary part of 0 must come back as exactly 0. A NaN fails too, because its comparison is
// false.
void ExpectNear(double actual, double expected, double relative, const std::string& what) {
    EXPECT_LE(std::abs(actual - expected), relative * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

// ---- the conversion ---------------------------------------------------------------------------

TEST(StationXml, ConvertsByTheIrisConvention) {
    const double twoPi = 2.0 * std::numbers::pi;
    Stage hz;
    hz.type = "LAPLACE (HERTZ)";
    hz.a0 = "3.0";
    // One zero against three poles makes the power of 2 pi in the constant 3 - 1 = 2, so a reader
    // that ignored the counts, or counted the added zero, would miss the expected value.
    hz.zeros = {{"-1.5", "0"}};
    hz.poles = {{"-0.25", "0.5"}, {"-0.25", "-0.5"}, {"-10", "0"}};
    Stage rad;
    rad.zeros = {{"0", "0"}, {"-3", "4"}};
    rad.poles = {{"-.0370", "0.0370"}, {"-251.3", "0"}};
    struct Case {
        const char* what;
        std::string unit;
        Stage stage;
        // Zeros at the origin that turn the input into displacement: none for displacement, one
        // for velocity, two for acceleration.
        int addedZeros;
        // The constant is A0 times sensitivity, per metre. For rad/s that is 2 * 1000 = 2000; for
        // NM/S a metre holds 1e9 nanometres, giving 2e12. For hertz each root grows by 2 pi, so
        // the three pole factors outgrow the one zero factor by (2 pi)^2, and A0 must grow by the
        // same amount to keep the curve.
        double rootScale, constant;  // expected constant of sensitivity 1000
        // clang-format off
    } cases[] = {
        {"velocity, rad/s", "M/S", rad, 1, 1.0, 2.0 * 1000},
        {"lower-case velocity", "m/s", rad, 1, 1.0, 2.0 * 1000},
        {"velocity per second written out", "M/SEC", rad, 1, 1.0, 2.0 * 1000},
        {"displacement", "M", rad, 0, 1.0, 2.0 * 1000},
        {"nanometres per second", "NM/S", rad, 1, 1.0, 2.0 * 1000 * 1e9},
        {"acceleration", "M/S**2", rad, 2, 1.0, 2.0 * 1000},
        {"acceleration, M/S/S", "M/S/S", rad, 2, 1.0, 2.0 * 1000},
        {"acceleration, lower case", "m/s**2", rad, 2, 1.0, 2.0 * 1000},
        {"hertz: roots times 2 pi, A0 times (2 pi)^(3-1)", "M/S", hz, 1, twoPi, 3.0 * twoPi * twoPi * 1000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chan ch;
        ch.unit = c.unit;
        ch.paz = c.stage;
        StationXmlRead r = ReadStationXmlText(Document(ChannelXml(ch)));
        ASSERT_EQ(r.status, STATIONXML_OK) << r.message;
        ASSERT_EQ(r.epochs.size(), 1u);
        const ChannelEpoch& e = r.epochs[0];
        // Must hold before Body is called, as the remaining checks mean nothing for a refused
        // epoch.
        ASSERT_EQ(e.refusal, "");
        PoleZeroSet set = Body(e);
        // The count the text declares and the zeros it actually lists are checked separately, so
        // adding a zero to one and not to the other is caught.
        ASSERT_EQ(set.declaredZeroCount, static_cast<int>(c.stage.zeros.size()) + c.addedZeros);
        ASSERT_EQ(set.zeros.size(), c.stage.zeros.size() + c.addedZeros);
        // Added zeros come before the inventory's own, which is why zero i of the stage is looked
        // up at addedZeros + i below. With "M/S" and the rad stage the text holds three: the added
        // one, then 0 0 and -3 4.
        for (int i = 0; i < c.addedZeros; ++i) {
            EXPECT_EQ(set.zeros[i].re, 0.0);
            EXPECT_EQ(set.zeros[i].im, 0.0);
        }
        for (std::size_t i = 0; i < c.stage.zeros.size(); ++i) {
            ExpectNear(set.zeros[c.addedZeros + i].re,
                       std::stod(c.stage.zeros[i].first) * c.rootScale, 1e-14, "zero");
            ExpectNear(set.zeros[c.addedZeros + i].im,
                       std::stod(c.stage.zeros[i].second) * c.rootScale, 1e-14, "zero");
        }
        ASSERT_EQ(set.poles.size(), c.stage.poles.size());
        for (std::size_t i = 0; i < c.stage.poles.size(); ++i) {
            ExpectNear(set.poles[i].re, std::stod(c.stage.poles[i].first) * c.rootScale, 1e-14,
                       "pole");
            ExpectNear(set.poles[i].im, std::stod(c.stage.poles[i].second) * c.rootScale, 1e-14,
                       "pole");
        }
        // Added origin zeros do not enter the constant: the "M" and "M/S" rows expect the same
        // 2000.
        ExpectNear(set.constant, c.constant, 1e-14, "constant");
    }
}

// The rad/s form of a hertz stage has the same amplitude at every frequency: |H| of the
// hertz form at f (s = i f) equals |H| of the converted text at f (s = 2 pi i f).
TEST(StationXml, HertzStageKeepsItsCurve) {
    Chan ch;
    // Displacement adds no origin zero and a sensitivity of 1 leaves A0 alone in the constant, so
    // the curve depends on nothing but the change from hertz to radians.
    ch.unit = "M";
    ch.paz = Stage{"LAPLACE (HERTZ)",
                   "100.295",
                   {{"0", "0"}, {"0", "0"}},
                   {{"-0.00196389", "0.00196448"},
                    {"-0.00196389", "-0.00196448"},
                    {"-6.235", "7.81823"},
                    {"-6.235", "-7.81823"}}};
    ch.sensitivity = "1";
    StationXmlRead r = ReadStationXmlText(Document(ChannelXml(ch)));
    ASSERT_EQ(r.status, STATIONXML_OK);
    PoleZeroSet set = Body(r.epochs[0]);
    // The same poles as in the stage above, as numbers and still in hertz. Both lists must be
    // changed together.
    const std::complex<double> p[] = {{-0.00196389, 0.00196448},
                                      {-0.00196389, -0.00196448},
                                      {-6.235, 7.81823},
                                      {-6.235, -7.81823}};
    // The pole pairs lie about 0.0028 and 10 from the origin, so these frequencies sample the
    // curve on both sides of the lower corner and up towards the higher one.
    for (double f : {0.001, 0.01, 0.1, 1.0, 5.0}) {
        // The two zeros at the origin contribute s * s; dividing by s - pole for each pole
        // completes the reference value, worked out without the reader.
        std::complex<double> s(0, f), h = 100.295 * s * s;
        for (auto pole : p) h /= s - pole;
        // In this form the amplitude is 1e9 times the bare value of the text's zeros, poles and
        // constant, so the division brings it back to the scale of h.
        double text = ResponseAmplitude(set, f, set.declaredZeroCount, FORM_COUNTS_PER_NM) / 1e9;
        ExpectNear(text, std::abs(h), 1e-12, "amplitude at " + std::to_string(f));
    }
}

// Each channel below breaks one thing. The file's status stays STATIONXML_OK all the same: a
// refusal belongs to its epoch, and the epoch is still listed with the reason.
TEST(StationXml, EpochsThatCannotBeStoredKeepTheirReason) {
    Chan pressure;
    pressure.unit = "PA";
    Chan volts;
    volts.unit = "V";
    Chan unknown;
    unknown.unit = "FURLONGS/FORTNIGHT";
    Chan noPaz;
    noPaz.paz.reset();
    Chan digital;
    digital.paz->type = "DIGITAL (Z-TRANSFORM)";
    Chan noSensitivity;
    noSensitivity.sensitivity.clear();
    Chan badNumber;
    // The leading "-1.0" is a valid number, so this fails unless the reader insists on using up
    // the whole string.
    badNumber.paz->poles = {{"-1.0x", "0"}};
    Chan badStart;
    // Correct in form but not in the calendar, so checking the digits and separators is not
    // enough.
    badStart.start = "2010-02-30T00:00:00";
    Chan noStart;
    noStart.start = "";
    struct Case {
        Chan channel;
        const char* reason;
        // clang-format off
    } cases[] = {
        {pressure, "вход «PA» (давление) — не смещение, скорость или ускорение грунта"},
        {volts, "вход «V» (напряжение) — не смещение, скорость или ускорение грунта"},
        {unknown, "неизвестная единица входа «FURLONGS/FORTNIGHT»"},
        {noPaz, "нет звена PolesZeros"},
        {digital, "звено PolesZeros типа «DIGITAL (Z-TRANSFORM)», а не LAPLACE"},
        {noSensitivity, "нет общей чувствительности (InstrumentSensitivity)"},
        {badNumber, "неправильное число «-1.0x» в Pole"},
        {badStart, "неправильная дата начала «2010-02-30T00:00:00»"},
        {noStart, "нет даты начала (startDate)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        StationXmlRead r = ReadStationXmlText(Document(ChannelXml(c.channel)));
        ASSERT_EQ(r.status, STATIONXML_OK) << c.reason;
        ASSERT_EQ(r.epochs.size(), 1u);
        EXPECT_EQ(r.epochs[0].refusal, c.reason);
        // A refused epoch must carry no text, so that nothing half converted can be taken for a
        // response.
        EXPECT_EQ(r.epochs[0].text, "") << c.reason;
    }
}

// A document of many epochs is read on several threads: each epoch, refused or not, comes out
// in the document's order exactly as it does from a document of its own.
TEST(StationXml, ManyEpochsReadAsEachAlone) {
    std::vector<Chan> channels;
    // The numbers make each channel recognisable, so a result that lands in another channel's
    // place shows up as a difference.
    for (int i = 0; i < 300; ++i) {
        Chan c;
        // Indexing the literal picks one character: i = 0, 1, 2 give BHZ, BHN, BHE, and then it
        // repeats.
        c.code = std::string("BH") + "ZNE"[i % 3];
        c.location = std::to_string(i % 100);
        // Years run from 1990 to 2019 and the day from 1 to 9. The day must stay a single digit
        // because the "0" before it is fixed.
        c.start = std::to_string(1990 + i / 10) + "-01-0" + std::to_string(1 + i % 9) +
                  "T00:00:00";
        // Sensitivity and pole differ for every i, so no two accepted channels have the same
        // constant even where code and location repeat.
        c.sensitivity = std::to_string(1000 + i);
        c.paz->poles = {{"-" + std::to_string(1 + i), "0"}};
        // The three faults recur at intervals of 7, 11 and 13, which scatters them among good
        // channels and sometimes puts two on one channel. Channel 38 has both a pressure unit and
        // no stage (38 % 7 = 3, 38 % 11 = 5), so the choice between reasons must also be the same
        // in both readings.
        if (i % 7 == 3) c.unit = "PA";
        if (i % 11 == 5) c.paz.reset();
        if (i % 13 == 8) c.start = "2010-02-30T00:00:00";
        channels.push_back(c);
    }
    std::string all;
    for (const Chan& c : channels) all += ChannelXml(c);
    const StationXmlRead whole = ReadStationXmlText(Document(all));
    ASSERT_EQ(whole.status, STATIONXML_OK);
    // Refused channels are counted too; without equal sizes the index used below would pair the
    // wrong epochs.
    ASSERT_EQ(whole.epochs.size(), channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const StationXmlRead alone = ReadStationXmlText(Document(ChannelXml(channels[i])));
        ASSERT_EQ(alone.epochs.size(), 1u);
        const ChannelEpoch& a = whole.epochs[i];
        const ChannelEpoch& b = alone.epochs[0];
        EXPECT_EQ(a.id.channel + a.id.location, b.id.channel + b.id.location) << i;
        EXPECT_EQ(Ts(a.interval.start), Ts(b.interval.start)) << i;
        EXPECT_EQ(a.text, b.text) << i;
        EXPECT_EQ(a.refusal, b.refusal) << i;
        EXPECT_EQ(IsPoleZero(a.response), IsPoleZero(b.response)) << i;
    }
    // Index 3 meets the pressure condition alone, so its reason is known outright. This keeps the
    // loop from passing on two readings that are wrong in the same way.
    EXPECT_EQ(whole.epochs[3].refusal,
              "вход «PA» (давление) — не смещение, скорость или ускорение грунта");
    // Channels 1 and 2 are both free of faults, so differing texts show that the loop compared
    // real content and not one repeated or empty string.
    EXPECT_NE(whole.epochs[1].text, whole.epochs[2].text);
}

TEST(StationXml, IntervalsAndCodesFromTheChannel) {
    // The three channels cover a closed interval, an end so far off that it counts as none, and a
    // missing end. Channel b starts at the very moment a ends.
    Chan a;
    a.start = "2012-03-13T08:10:00.0000";
    a.end = "2014-08-12T00:00:00Z";
    Chan b;
    b.start = "2014-08-12";
    b.end = "2599-12-31T23:59:59";
    b.location = "";
    b.code = "HHZ";
    Chan c;
    // The fraction is dropped and the offset is not applied: the expected start is 00:00:00 of the
    // same day, not 22:00 of the day before.
    c.start = "2016-01-01T00:00:00.123456+02:00";
    StationXmlRead r = ReadStationXmlText(Document(ChannelXml(a) + ChannelXml(b) + ChannelXml(c)));
    ASSERT_EQ(r.status, STATIONXML_OK);
    ASSERT_EQ(r.epochs.size(), 3u);
    EXPECT_EQ(Ts(r.epochs[0].interval.start), "2012.03.13 08:10:00");
    EXPECT_EQ(End(r.epochs[0]), "2014.08.12 00:00:00");
    EXPECT_EQ(r.epochs[1].id.channel, "HHZ");
    EXPECT_EQ(r.epochs[1].id.location, "");
    EXPECT_EQ(Ts(r.epochs[1].interval.start), "2014.08.12 00:00:00");
    EXPECT_EQ(End(r.epochs[1]), "");  // far in the future: open-ended
    EXPECT_EQ(Ts(r.epochs[2].interval.start), "2016.01.01 00:00:00");
    EXPECT_EQ(End(r.epochs[2]), "");  // no end

    // the text's header reads back to the same codes and interval
    for (const ChannelEpoch& e : r.epochs) {
        // The "?" stands for a field the header lacks. It separates a missing location from an
        // empty one, which matters for the second channel, whose location must come back present
        // and empty.
        FileHeader h = ReadFileHeader(SplitFileLines(e.text));
        EXPECT_EQ(h.layout, LAYOUT_ASTERISK);
        EXPECT_EQ(h.fields.network.value_or("?"), "XX");
        EXPECT_EQ(h.fields.station.value_or("?"), "ABC");
        EXPECT_EQ(h.fields.channel.value_or("?"), e.id.channel);
        EXPECT_EQ(h.fields.location.value_or("?"), e.id.location);
        // An interval with an end is written as "start / end", an open one as its start alone.
        EXPECT_EQ(h.fields.time.value_or("?"), Ts(e.interval.start) + (e.interval.end ? " / " + Ts(*e.interval.end) : ""));
    }
}

TEST(StationXml, TimesAsStationXmlWritesThem) {
    // Blanks around the value, missing seconds and a bare date are accepted, and a zone offset is
    // read past without shifting the time. Dates are checked against the calendar, so 29 February
    // passes in 2004 and fails in 2005. Hour 24, a point with no digits after it and a space in
    // place of "T" are refused.
    struct Case {
        const char* text;
        const char* expected;  // "" for none
        // clang-format off
    } cases[] = {
        {"2012-03-13T08:10:00", "2012.03.13 08:10:00"},
        {"2012-03-13T08:10:00.000000Z", "2012.03.13 08:10:00"},
        {" 2012-03-13T08:10 ", "2012.03.13 08:10:00"},
        {"2012-03-13", "2012.03.13 00:00:00"},
        {"2004-02-29T23:59:59-05:00", "2004.02.29 23:59:59"},
        {"2005-02-29T00:00:00", ""},
        {"2012-13-01T00:00:00", ""},
        {"2012-03-13T24:00:00", ""},
        {"2012-03-13T08:10:00.", ""},
        {"2012-03-13 08:10:00", ""},
        {"2012/03/13", ""},
        {"", ""},
        {"20120313", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::optional<SQL_TIMESTAMP_STRUCT> t = ParseStationXmlTime(c.text);
        EXPECT_EQ(t ? Ts(*t) : "", c.expected) << c.text;
    }
}

TEST(StationXml, UnitsOfGroundMotion) {
    // The -1 exists in this table alone and stands for an empty optional. Units such as "M/M",
    // "RAD/S" and "MS" resemble the accepted ones, so matching on the first letter or on the "/S"
    // ending would let them through.
    struct Case {
        const char* unit;
        int derivatives;  // -1: not ground motion
        double metres;
        // clang-format off
    } cases[] = {
        {"M", 0, 1},       {"nm", 0, 1e-9},      {"M/S", 1, 1},      {"m/s", 1, 1},    {"M/SEC", 1, 1},
        {"NM/S", 1, 1e-9}, {"CM/SEC", 1, 1e-2},  {"M/S**2", 2, 1},   {"M/S/S", 2, 1},  {"m/s**2", 2, 1},
        {"MM/S**2", 2, 1e-3}, {" M/S ", 1, 1},   {"PA", -1, 0},      {"COUNTS", -1, 0}, {"M/M", -1, 0},
        {"RAD/S", -1, 0},  {"", -1, 0},          {"M/S**3", -1, 0},  {"MS", -1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::optional<UnitConversion> u = InputUnitConversion(c.unit);
        EXPECT_EQ(u ? u->originZeros : -1, c.derivatives) << c.unit;
        if (u) {
            // The factor says how many of the unit make up a metre, the inverse of the table's
            // column: for "nm", 1 / 1e-9 = 1e9.
            EXPECT_DOUBLE_EQ(u->factor, 1.0 / c.metres) << c.unit;
        }
    }
}

TEST(StationXml, NamespacePrefixInsteadOfDefault) {
    Chan ch;
    ch.paz->poles = {{"-1", "2"}};
    // The two documents differ in how the namespace is written and in nothing else, so the epoch
    // texts must be identical.
    StationXmlRead plain = ReadStationXmlText(Document(ChannelXml(ch)));
    StationXmlRead prefixed = ReadStationXmlText(Document(ChannelXml(ch, "sx:"), "sx:"));
    ASSERT_EQ(prefixed.status, STATIONXML_OK) << prefixed.message;
    ASSERT_EQ(prefixed.epochs.size(), 1u);
    EXPECT_EQ(prefixed.epochs[0].text, plain.epochs[0].text);
    // elements of another prefix are not the document's own
    StationXmlRead mixed = ReadStationXmlText(Document(ChannelXml(ch, "other:"), "sx:"));
    // The root is recognised but its channels belong to an undeclared prefix, so the file counts
    // as having no responses and not as damaged.
    EXPECT_EQ(mixed.status, STATIONXML_NO_RESPONSES);
}

// ---- bad files ----------------------------------------------------------------------------------

TEST(StationXml, BadFilesGiveAClearMessage) {
    Chan ch;
    const std::string good = Document(ChannelXml(ch));
    // Each level repeats the one before ten times, so "lol9" would unfold to 1000 copies of "lol".
    // The body after the DOCTYPE is the good document without its own XML declaration, so the
    // declaration of entities is the sole reason to turn the file down.
    const std::string bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        " <!ENTITY lol9 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n" +
        good.substr(good.find("<FDSNStationXML"));
    struct Case {
        const char* what;
        std::string text;
        StationXmlStatus status;
        // Compared as a beginning, because some messages go on with details of where or why
        // reading stopped.
        const char* messageStart;
        // clang-format off
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), STATIONXML_MALFORMED, "Файл StationXML повреждён или обрезан: "},
        {"mismatched tags", "<FDSNStationXML><Network></Station></FDSNStationXML>", STATIONXML_MALFORMED,
         "Файл StationXML повреждён или обрезан: "},
        {"not XML at all", "ZEROS 3\nPOLES 0\n", STATIONXML_MALFORMED, "Файл StationXML повреждён или обрезан: "},
        {"empty", "", STATIONXML_MALFORMED, "Файл StationXML повреждён или обрезан: нет корневого элемента"},
        {"another root", "<quakeml><event/></quakeml>", STATIONXML_NOT_STATIONXML,
         "Файл не является документом FDSN StationXML: корневой элемент «quakeml»"},
        {"entity bomb", bomb, STATIONXML_DOCTYPE, "Файл содержит объявление DOCTYPE"},
        {"no channel", "<FDSNStationXML><Network code=\"XX\"/></FDSNStationXML>", STATIONXML_NO_RESPONSES,
         "В файле StationXML нет ни одного отклика"},
        {"channels without responses",
         "<FDSNStationXML><Network code=\"XX\"><Station code=\"A\"><Channel code=\"BHZ\" startDate=\"2010-01-01\"/>"
         "</Station></Network></FDSNStationXML>",
         STATIONXML_NO_RESPONSES, "В файле StationXML нет ни одного отклика"},
    };
    // clang-format on
    for (const Case& c : cases) {
        StationXmlRead r = ReadStationXmlText(c.text);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(r.message.starts_with(c.messageStart)) << c.what << ": " << r.message;
        // A file that fails as a whole hands over no epochs, not even those read before the fault.
        EXPECT_TRUE(r.epochs.empty()) << c.what;
    }
    // an entity reference without its declaration is left as written, never expanded
    std::string undeclared = good;
    // The first "1000" in the document is the sensitivity value, so the reference ends up where a
    // number is expected and comes back unchanged in the refusal.
    undeclared.replace(undeclared.find("1000"), 4, "&lol9;");
    StationXmlRead r = ReadStationXmlText(undeclared);
    ASSERT_EQ(r.status, STATIONXML_OK);
    EXPECT_EQ(r.epochs[0].refusal, "неправильная чувствительность «&lol9;»");
}

TEST(StationXml, DeepNestingAndTruncationsEndCleanly) {
    std::string deep = "<FDSNStationXML>";
    // 200000 elements are opened and none is closed. A reader that called itself for each level
    // could run out of stack here; the expected result is an ordinary malformed status.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    StationXmlRead r = ReadStationXmlText(deep);
    EXPECT_EQ(r.status, STATIONXML_MALFORMED);

    std::string file = test::ReadFile(kDir + "/IRIS_single_channel_with_response.xml");
    // Also guards the loop below: in an empty string rfind finds nothing and returns the largest
    // size_t, and the loop would practically never end.
    ASSERT_FALSE(file.empty());
    // every cut before the root's closing tag is reported, whatever it splits
    for (std::size_t cut = 0; cut <= file.rfind("</FDSNStationXML>"); cut += 7) {
        // Cuts 7 bytes apart fall inside tags, attributes and text alike while keeping the number
        // of readings moderate. The first cut is 0, the empty document. Which failure status comes
        // back is left open; it just must not be OK or lack a message.
        StationXmlRead c = ReadStationXmlText(std::string_view(file).substr(0, cut));
        EXPECT_NE(c.status, STATIONXML_OK) << cut;
        EXPECT_FALSE(c.message.empty()) << cut;
    }
}

TEST(StationXml, RecognisedByItsRootElement) {
    EXPECT_TRUE(LooksLikeStationXml("<?xml version=\"1.0\"?>\n<FDSNStationXML xmlns=..."));
    // A byte order mark, blanks and a namespace prefix may come before the name, and the tag need
    // not be complete, so the beginning of a file is enough to decide.
    EXPECT_TRUE(LooksLikeStationXml("\xEF\xBB\xBF  <random:FDSNStationXML"));
    // Recognition looks at the root alone: this file is taken for StationXML here, though reading
    // it yields STATIONXML_NO_RESPONSES in RealFilesListTheirEpochs.
    EXPECT_TRUE(LooksLikeStationXml(test::ReadFile(kDir + "/no_default_namespace.xml")));
    EXPECT_FALSE(LooksLikeStationXml("* ****************\n* Network : FDSNStationXML"));
    EXPECT_FALSE(LooksLikeStationXml("<quakeml>"));
    EXPECT_FALSE(LooksLikeStationXml(""));
}

TEST(StationXml, FileThatCannotBeRead) {
    StationXmlRead r = ReadStationXmlFile(kDir + "/no_such_file.xml");
    EXPECT_EQ(r.status, STATIONXML_CANNOT_READ);
    EXPECT_EQ(r.message, "Не удалось прочитать файл");
    // On Linux a folder can be opened for reading and fails at the first read, so a check of the
    // open call alone would miss it.
    EXPECT_EQ(ReadStationXmlFile(kDir).status, STATIONXML_CANNOT_READ);  // a folder
}

// ---- real files ---------------------------------------------------------------------------------

TEST(StationXml, RealFilesListTheirEpochs) {
    struct Epoch {
        // An empty location leaves two dots in a row, as in "G.CAN..LHZ".
        const char* codes;  // NET.STA.LOC.CHA
        const char* start;
        const char* end;
        const char* reason;
        // Zeros include those added for the input unit. Both counts are compared just for epochs
        // without a reason, so the 0, 0 of refused rows is filler.
        int zeros, poles;
    };
    struct Case {
        const char* file;
        std::vector<Epoch> epochs;
        // clang-format off
    } cases[] = {
        {"IRIS_single_channel_with_response.xml",
         {{"IU.ANMO.10.BHZ", "2012.03.13 08:10:00", "", "", 3, 5}}},
        {"IU_ANMO_BH.xml",
         {{"IU.ANMO.00.BH1", "2012.03.12 20:28:00", "", "", 3, 5},
          {"IU.ANMO.00.BH2", "2012.03.12 20:28:00", "", "", 3, 5},
          {"IU.ANMO.00.BHZ", "2012.03.12 20:28:00", "", "", 3, 5},
          {"IU.ANMO.10.BH1", "2012.03.13 08:10:00", "2014.08.12 00:00:00", "", 3, 5},
          {"IU.ANMO.10.BH1", "2014.08.12 00:00:00", "", "", 7, 11},
          {"IU.ANMO.10.BH2", "2012.03.13 08:10:00", "2014.08.12 00:00:00", "", 3, 5},
          {"IU.ANMO.10.BH2", "2014.08.12 00:00:00", "", "", 7, 11},
          {"IU.ANMO.10.BHZ", "2012.03.13 08:10:00", "2014.08.12 00:00:00", "", 3, 5},
          {"IU.ANMO.10.BHZ", "2014.08.12 00:00:00", "", "", 7, 11}}},
        {"G_CAN__LHZ.xml", {{"G.CAN..LHZ", "1989.06.02 00:00:00", "2006.12.10 02:00:00", "", 3, 4}}},
        {"GeoSIG_ela-GMSseries_LF0_HR1000_FR100_CG1.xml", {{"XX.YY.00.ZZZ", "1970.01.01 00:00:00", "", "", 2, 1}}},
        {"F1_423_small.xml",
         {{"QI.TPASS.00.BDF", "2018.08.06 00:00:00", "", "вход «PA» (давление) — не смещение, скорость или ускорение грунта",
           0, 0}}},
        {"only_soh.xml",
         {{"TA.034A..ACE", "2010.01.08 00:00:00", "2011.11.17 17:05:00", "нет звена PolesZeros", 0, 0},
          {"TA.034A.EP.QEP", "2010.01.08 00:00:00", "2010.01.09 23:59:59",
           "вход «COUNTS» (отсчёты) — не смещение, скорость или ускорение грунта", 0, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StationXmlRead r = ReadStationXmlFile(kDir + "/" + c.file);
        ASSERT_EQ(r.status, STATIONXML_OK) << r.message;
        // Rows are matched by position, so the table must keep the order in which the file lists
        // its channels.
        ASSERT_EQ(r.epochs.size(), c.epochs.size());
        for (std::size_t i = 0; i < c.epochs.size(); ++i) {
            const ChannelEpoch& e = r.epochs[i];
            const Epoch& x = c.epochs[i];
            EXPECT_EQ(DottedId(e.id), x.codes) << i;
            EXPECT_EQ(Ts(e.interval.start), x.start) << i;
            EXPECT_EQ(End(e), x.end) << i;
            EXPECT_EQ(e.refusal, x.reason) << i;
            // A refused epoch has no text for Body to read.
            if (e.refusal.empty()) {
                PoleZeroSet set = Body(e);
                EXPECT_EQ(set.declaredZeroCount, x.zeros) << i;
                EXPECT_EQ(static_cast<int>(set.poles.size()), x.poles) << i;
            }
        }
    }
    StationXmlRead none = ReadStationXmlFile(kDir + "/no_default_namespace.xml");
    EXPECT_EQ(none.status, STATIONXML_NO_RESPONSES);
}

// The IRIS SACPZ service's texts of the same epochs (public test data): the constant agrees
// to the digits they print, and so does the zero count with its added origin zero.
TEST(StationXml, ConstantsAgreeWithIrisSacpzTexts) {
    std::vector<std::string> lines = SplitFileLines(
        test::ReadFile(std::string(VESKARIN_FIXTURES) + "/realdata/IU_ANMO_BH.sacpz"));
    ASSERT_FALSE(lines.empty());
    struct Iris {
        std::string codes, start, constant;
    };
    std::vector<Iris> iris;
    Iris current;
    // Returns what follows the first colon and the blank after it. Later colons, such as those of
    // a time, stay in the value.
    auto value = [](const std::string& line) {
        return std::string(line.substr(line.find(':') + 2));
    };
    // `current` gathers one record across several lines. The network line starts the codes afresh
    // and the others append to them, so the file must give network, station, location and channel
    // in that order; the CONSTANT line closes the record.
    for (const std::string& line : lines) {
        if (line.starts_with("* NETWORK")) current.codes = value(line);
        if (line.starts_with("* STATION")) current.codes += "." + value(line);
        if (line.starts_with("* LOCATION")) current.codes += "." + value(line);
        if (line.starts_with("* CHANNEL")) current.codes += "." + value(line);
        // 19 characters hold "2012-03-13T08:10:00" and cut off any fraction of a second.
        if (line.starts_with("* START")) current.start = value(line).substr(0, 19);
        if (line.starts_with("CONSTANT")) {
            // Skips the eight letters of CONSTANT and the separator after them.
            current.constant = line.substr(9);
            iris.push_back(current);
        }
    }
    ASSERT_EQ(iris.size(), 9u);

    for (const char* file : {"IU_ANMO_BH.xml", "IRIS_single_channel_with_response.xml"}) {
        StationXmlRead r = ReadStationXmlFile(kDir + "/" + file);
        ASSERT_EQ(r.status, STATIONXML_OK);
        for (const ChannelEpoch& e : r.epochs) {
            std::string codes = DottedId(e.id);
            std::string start = Ts(e.interval.start);
            // Brings "2012.03.13 08:10:00" to the service's "2012-03-13T08:10:00". Colons are left
            // alone.
            for (char& ch : start) ch = ch == '.' ? '-' : ch == ' ' ? 'T' : ch;
            auto match = std::find_if(iris.begin(), iris.end(), [&](const Iris& i) {
                return i.codes == codes && i.start == start;
            });
            // Has to stop the test here, since match is dereferenced below.
            ASSERT_NE(match, iris.end()) << codes << " " << start;
            // the IRIS text prints "%e": six digits after the point, two-digit exponent
            char printed[32];
            // The comparison is on printed digits, not on a tolerance: 2.40839096887e18 becomes
            // "2.408391e+18" and must equal the service's string.
            std::snprintf(printed, sizeof printed, "%e", Body(e).constant);
            EXPECT_EQ(printed, match->constant) << codes << " " << start;
        }
    }
}

// The epoch keeps what the inventory says apart: A0 and the sensitivity with their
// frequencies and the input units, beside the roots and the constant they make.
TEST(StationXml, EpochKeepsA0SensitivityAndUnitsApart) {
    StationXmlRead r = ReadStationXmlFile(kDir + "/IRIS_single_channel_with_response.xml");
    ASSERT_EQ(r.status, STATIONXML_OK) << r.message;
    ASSERT_EQ(r.epochs.size(), 1u);
    const ChannelEpoch& e = r.epochs[0];
    EXPECT_EQ(DottedId(e.id), "IU.ANMO.10.BHZ");
    // std::get throws if the epoch holds another kind of response, and the test then fails at this
    // point.
    const auto& pz = std::get<PoleZeroResponse>(e.response);
    // the values of the file: NormalizationFactor and -Frequency, InstrumentSensitivity
    ASSERT_TRUE(pz.a0 && pz.sensitivity);
    // Exact equality is meant: these values are parsed from the file and not computed. The
    // calculated constant further down gets a tolerance instead.
    EXPECT_EQ(pz.a0->value, 72698900.0);
    EXPECT_EQ(pz.a0->frequency, 0.1);
    EXPECT_EQ(pz.sensitivity->value, 3.31283E10);
    EXPECT_EQ(pz.sensitivity->frequency, 0.02);
    EXPECT_EQ(pz.inputUnits, "M/S");
    // These notes explain how the constant and the extra zero came about; the same strings appear
    // as the "Converted" lines of the epoch's text. The sensitivity keeps the spelling of the
    // inventory, "3.31283E10".
    EXPECT_EQ(pz.conversions, (std::vector<std::string>{
                                  "StationXML, input M/S: +1 zero(s) at 0 0",
                                  "CONSTANT = A0 72698900 * sensitivity 3.31283E10"}));
    ExpectNear(pz.constant, 72698900.0 * 3.31283E10, 1e-14, "constant");
    // two zeros of the file and the one velocity adds, all at the origin
    ASSERT_EQ(pz.zeros.size(), 3u);
    for (const Complex& z : pz.zeros) EXPECT_TRUE(z.re == 0.0 && z.im == 0.0);
    const Complex poles[] = {{-.0374903, .036711}, {-.0374903, -.036711}, {-197.9, 197.9},
                             {-197.9, -197.9},     {-911.1, 0}};
    ASSERT_EQ(pz.poles.size(), std::size(poles));
    for (std::size_t i = 0; i < pz.poles.size(); ++i) {
        EXPECT_EQ(pz.poles[i].re, poles[i].re) << i;
        EXPECT_EQ(pz.poles[i].im, poles[i].im) << i;
    }
    EXPECT_EQ(pz.declaredZeroCount, 3);
    EXPECT_EQ(pz.declaredPoleCount, 5);

    // a stage in hertz: its A0 is brought to radians per second with its roots, the
    // sensitivity stays the channel's
    Chan ch;
    ch.paz = Stage{};
    ch.paz->type = "LAPLACE (HERTZ)";
    ch.paz->a0 = "3.0";
    ch.paz->poles = {{"-0.25", "0.5"}, {"-0.25", "-0.5"}};
    ch.unit = "NM/S";
    StationXmlRead hz = ReadStationXmlText(Document(ChannelXml(ch)));
    ASSERT_EQ(hz.epochs.size(), 1u);
    const auto& h = std::get<PoleZeroResponse>(hz.epochs[0].response);
    const double twoPi = 2.0 * std::numbers::pi;
    ASSERT_TRUE(h.a0 && h.sensitivity);
    // Two poles and no zeros in the stage give A0 the factor (2 pi)^2: 3 * 39.478 is about 118.4.
    // The origin zero added for velocity is not counted.
    ExpectNear(h.a0->value, 3.0 * twoPi * twoPi, 1e-15, "A0 in rad/s");
    EXPECT_EQ(h.sensitivity->value, 1000.0);
    EXPECT_EQ(h.inputUnits, "NM/S");
    // The 1e9 nanometres of a metre enter the constant alone. A0 and sensitivity stay free of it,
    // as the checks above show, so multiplying those two does not give the constant for this unit.
    ExpectNear(h.constant, 3.0 * twoPi * twoPi * 1000.0 * 1e9, 1e-14, "constant per metre");
    ExpectNear(h.poles[0].re, -0.25 * twoPi, 1e-14, "pole in rad/s");
}

// The text of an epoch is its response as the model's writer writes it, byte for byte the text
// the program has always stored for it; and it reads back to the response's very numbers.
TEST(StationXml, EpochTextIsTheModelsSacText) {
    StationXmlRead one = ReadStationXmlFile(kDir + "/IRIS_single_channel_with_response.xml");
    ASSERT_EQ(one.epochs.size(), 1u);
    // The spelling is part of the check: CRLF line ends, a three-digit exponent, and the start as
    // year and day of the year, 13 March 2012 being day 31 + 29 + 13 = 73. An open-ended epoch has
    // no end line.
    EXPECT_EQ(one.epochs[0].text,
              "* **********************************\r\n"
              "* Network           : IU\r\n"
              "* Station           : ANMO\r\n"
              "* Component         : BHZ\r\n"
              "* Location          : 10\r\n"
              "* Start             : 2012,073,08:10:00.0000\r\n"
              "* Converted         : StationXML, input M/S: +1 zero(s) at 0 0\r\n"
              "* Converted         : CONSTANT = A0 72698900 * sensitivity 3.31283E10\r\n"
              "* **********************************\r\n"
              "ZEROS 3\r\n0 0\r\n0 0\r\n0 0\r\n"
              "POLES 5\r\n-0.0374903 0.036711\r\n-0.0374903 -0.036711\r\n"
              "-197.9 197.9\r\n-197.9 -197.9\r\n-911.1 0\r\n"
              "CONSTANT 2.40839096887e+018\r\n");
    for (const char* file : {"IU_ANMO_BH.xml", "F1_423_small.xml", "G_CAN__LHZ.xml",
                             "GeoSIG_ela-GMSseries_LF0_HR1000_FR100_CG1.xml"}) {
        StationXmlRead r = ReadStationXmlFile(kDir + "/" + file);
        ASSERT_EQ(r.status, STATIONXML_OK) << file;
        for (const ChannelEpoch& e : r.epochs) {
            SCOPED_TRACE(std::string(file) + " " + DottedId(e.id));
            // Refused epochs have neither a text nor a pole-zero response to compare.
            if (!e.refusal.empty()) continue;
            const auto& pz = std::get<PoleZeroResponse>(e.response);
            // Writing the kept response again must give the stored text, which shows that the
            // response holds everything the writer needs.
            EXPECT_EQ(WriteSacText(e.id, e.interval, pz), e.text);
            PoleZeroResponse back;
            // The numbers are compared with == from here on, so the writer must print enough
            // digits for each double to come back unchanged.
            ASSERT_TRUE(ReadSacText(e.text, back));
            ASSERT_EQ(back.zeros.size(), pz.zeros.size());
            ASSERT_EQ(back.poles.size(), pz.poles.size());
            for (std::size_t i = 0; i < pz.zeros.size(); ++i)
                EXPECT_TRUE(back.zeros[i].re == pz.zeros[i].re && back.zeros[i].im == pz.zeros[i].im);
            for (std::size_t i = 0; i < pz.poles.size(); ++i)
                EXPECT_TRUE(back.poles[i].re == pz.poles[i].re && back.poles[i].im == pz.poles[i].im);
            EXPECT_EQ(back.constant, pz.constant);
        }
    }
}

// A header that holds a word of the body (a station named ZEROS, an input unit whose name
// goes on after its first word) makes the text read otherwise than the inventory's numbers;
// the epoch holds what the text reads back to, as the stored row does.
TEST(StationXml, HeadersThatHoldBodyWordsReadAsTheTextDoes) {
    // In the third case the unit starts with "M/S" and is converted as velocity, while the rest of
    // its name puts "ZEROS 7" into a header line of the text.
    const struct {
        std::string station, unit;
    } cases[] = {{"ZEROS", "M/S"}, {"POLES", "M/S"}, {"ABC", "M/S ZEROS 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station + " " + c.unit);
        Chan ch;
        ch.unit = c.unit;
        ch.paz->zeros = {{"-3", "4"}};
        ch.paz->poles = {{"-1", "0"}, {"-2", "0"}};
        std::string doc = Document(ChannelXml(ch));
        // The ten characters are code="ABC" with its quotes. The station is replaced in the
        // finished document because Document has no parameter for it.
        doc.replace(doc.find("code=\"ABC\""), 10, "code=\"" + c.station + "\"");
        StationXmlRead r = ReadStationXmlText(doc);
        ASSERT_EQ(r.epochs.size(), 1u);
        const ChannelEpoch& e = r.epochs[0];
        ASSERT_EQ(e.refusal, "");
        ASSERT_EQ(e.id.station, c.station);
        const auto& pz = std::get<PoleZeroResponse>(e.response);
        PoleZeroResponse text;
        // The result is deliberately not asserted: such a text may read badly, and what counts is
        // that the epoch holds the same outcome, good or bad.
        ReadSacText(e.text, text);
        EXPECT_EQ(pz.declaredZeroCount, text.declaredZeroCount);
        EXPECT_EQ(pz.declaredPoleCount, text.declaredPoleCount);
        EXPECT_EQ(pz.zeros.size(), text.zeros.size());
        EXPECT_EQ(pz.poles.size(), text.poles.size());
        EXPECT_EQ(pz.constant, text.constant);
        EXPECT_EQ(pz.inputUnits, c.unit) << "what the text does not hold stays the inventory's";
    }
}

// The file reader of every response file takes StationXML by its content, whatever its size,
// and hands each epoch on as a block: the block listing, the choice and the store use them.
TEST(StationXml, ThroughTheResponseFileReader) {
    ResponseFile multi = ReadResponseFile(kDir + "/IU_ANMO_BH.xml", nullptr);
    ASSERT_EQ(multi.status, LOAD_OK);
    ASSERT_EQ(multi.blocks.size(), 9u);
    // Index 3 is the first epoch with an end, so both halves of the time field are covered.
    EXPECT_EQ(BlockFields(multi.blocks[3]).time.value_or(""),
              "2012.03.13 08:10:00 / 2014.08.12 00:00:00");
    EXPECT_EQ(
        BlockListingLine(multi.blocks[3], 4),
        "4\tIU\tANMO\t10\tBH1\t2012.03.13 08:10:00\t2014.08.12 00:00:00\tSAC\t3\t5\t2.43728552924e+18");
    // Three blocks start at the latest date, 2014.08.12, at indexes 4, 6 and 8; the first of them
    // is chosen.
    EXPECT_EQ(NewestBlock(multi.blocks), 4u);

    // The file holds nothing that can be stored, yet it loads with LOAD_OK and a block per epoch,
    // so the listing can show the reasons.
    ResponseFile soh = ReadResponseFile(kDir + "/only_soh.xml", nullptr);
    ASSERT_EQ(soh.status, LOAD_OK);
    ASSERT_EQ(soh.blocks.size(), 2u);
    // A refused block keeps its codes and interval, shows "-" for the format, leaves zeros, poles
    // and constant empty, and adds the reason as a last column.
    EXPECT_EQ(BlockListingLine(soh.blocks[0], 1),
              "1\tTA\t034A\t\tACE\t2010.01.08 00:00:00\t2011.11.17 17:05:00\t-\t\t\t\t"
              "Эпоха канала не записывается в базу: нет звена PolesZeros");

    // larger than any pole-zero file may be, and still read
    std::string big = test::ReadFile(kDir + "/IU_ANMO_BH.xml");
    // The 5 MiB are one XML comment, so the size grows while the nine epochs stay the same.
    big.insert(big.find("<Source>"), "<!-- " + std::string(5u << 20, 'x') + " -->\n");
    const std::string bigPath = ::testing::TempDir() + "/big_inventory.xml";
    test::WriteFile(bigPath, big);
    EXPECT_EQ(ReadResponseFile(bigPath, nullptr).blocks.size(), 9u);

    const std::string brokenPath = ::testing::TempDir() + "/broken_inventory.xml";
    test::WriteFile(brokenPath, "<?xml version=\"1.0\"?>\n<FDSNStationXML><Network code=\"XX\">");
    ResponseFile broken = ReadResponseFile(brokenPath, nullptr);
    EXPECT_EQ(broken.status, LOAD_INVALID);
    EXPECT_TRUE(broken.message.starts_with("Файл StationXML повреждён или обрезан"))
        << broken.message;
    EXPECT_TRUE(broken.blocks.empty());
    // There is no block 0 here. The call must pass on the file's own message and not reach into
    // the empty list.
    EXPECT_EQ(LoadedFromBlock(broken, 0).message, broken.message);
}

// A date that does not exist refuses its epoch with a message naming it, and the block states
// no start it could not read (the listing showed "0.00.00 00:00:00").
TEST(StationXml, ADateThatDoesNotExistIsRefusedAndNoStartIsMadeUp) {
    // A bad start leaves the start column empty. A bad end leaves the good start in place and the
    // end column empty, so the wrong date is not mistaken for an open-ended epoch without a
    // reason.
    const struct {
        const char* from;
        const char* to;
        const char* line;
    } cases[] = {
        {"startDate=\"2012-03-12T20:28:00\"", "startDate=\"2099-13-40T00:00:00\"",
         "1\tIU\tANMO\t00\tBH1\t\t\t-\t\t\t\tЭпоха канала не записывается в базу: неправильная "
         "дата начала «2099-13-40T00:00:00»"},
        {"endDate=\"2599-12-31T23:59:59\" code=\"BH1\"", "endDate=\"2013-02-29T00:00:00\" code=\"BH1\"",
         "1\tIU\tANMO\t00\tBH1\t2012.03.12 20:28:00\t\t-\t\t\t\tЭпоха канала не записывается в базу: "
         "неправильная дата конца «2013-02-29T00:00:00»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string xml = test::ReadFile(kDir + "/IU_ANMO_BH.xml");
        // Replaces the first match, which belongs to block 0. If the inventory no longer held the
        // text, find would return npos and replace would throw, so the case cannot pass unnoticed.
        xml.replace(xml.find(c.from), std::string_view(c.from).size(), c.to);
        const std::string path = ::testing::TempDir() + "/impossible_date.xml";
        test::WriteFile(path, xml);
        const ResponseFile read = ReadResponseFile(path, nullptr);
        ASSERT_EQ(read.status, LOAD_OK);
        // One impossible date costs one epoch; the file still yields all nine blocks.
        ASSERT_EQ(read.blocks.size(), 9u);
        EXPECT_EQ(BlockListingLine(read.blocks[0], 1), c.line);
        EXPECT_EQ(BlockChoiceLine(read.blocks[0]).find("0.00.00"), std::string::npos);
    }
}

// UTF-8 text as UTF-16 bytes of the given order, with or without a byte order mark.
std::string AsUtf16(std::string_view utf8, bool bigEndian, bool mark) {
    // The mark is put in as an ordinary code unit, so it gets the same byte order as the text
    // after it.
    std::u16string units = mark ? u"\uFEFF" : u"";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // `n` is the number of continuation bytes, read from the lead byte, and the mask on the
        // next line keeps its payload bits. For D0 90, n is 1 and the mask 0x1F, so 0x10 shifted
        // by six and joined with 0x10 gives U+0410. The input must be valid UTF-8; nothing here
        // checks it.
        const int n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = n == 0 ? b : b & (0x3F >> n);
        for (int k = 1; k <= n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n + 1;
        // Code points beyond 16 bits become a surrogate pair. For U+1F600 the remainder is 0xF600,
        // which gives D83D and DE00.
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    std::string bytes;
    for (const char16_t u : units) {
        // Each unit is split by shifting, so the result does not depend on the byte order of the
        // machine. U+0410 becomes 04 10 in big endian and 10 04 in little endian.
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A UTF-16 inventory, either byte order, with a byte order mark or only its declaration, is
// taken by its content and read as the same inventory in UTF-8.
TEST(StationXml, Utf16InventoriesReadAsTheirUtf8) {
    std::string utf8 = test::ReadFile(kDir + "/IU_ANMO_BH.xml");
    // The declaration now says UTF-16, as the converted copies need. The reference file keeps its
    // UTF-8 bytes under that same declaration and must still yield its blocks, so the bytes
    // outweigh the declared name.
    utf8.replace(utf8.find("ISO-8859-1"), 10, "UTF-16");
    // Adds two-byte and four-byte characters, the latter needing a surrogate pair. They stand in
    // an XML comment, so the epochs are unaffected.
    utf8.insert(utf8.find("<FDSNStationXML"), "<!-- Станция АНМО \xF0\x9F\x98\x80 -->\n");
    const std::string utf8Path = ::testing::TempDir() + "/utf8_inventory.xml";
    test::WriteFile(utf8Path, utf8);
    const ResponseFile expected = ReadResponseFile(utf8Path, nullptr);
    // Checked first, because two empty lists would otherwise agree in each round below.
    ASSERT_EQ(expected.blocks.size(), 9u);
    for (const bool big : {false, true}) {
        for (const bool mark : {true, false}) {
            SCOPED_TRACE(std::string(big ? "big" : "little") + " endian" + (mark ? ", BOM" : ""));
            const std::string path = ::testing::TempDir() + "/utf16_inventory.xml";
            test::WriteFile(path, AsUtf16(utf8, big, mark));
            const ResponseFile read = ReadResponseFile(path, nullptr);
            ASSERT_EQ(read.status, LOAD_OK) << read.message;
            ASSERT_EQ(read.blocks.size(), expected.blocks.size());
            for (std::size_t i = 0; i < read.blocks.size(); ++i) {
                EXPECT_EQ(BlockListingLine(read.blocks[i], i + 1),
                          BlockListingLine(expected.blocks[i], i + 1));
                // The listing line shows counts and the constant but not the roots, so the full
                // text is compared as well.
                EXPECT_EQ(read.blocks[i].epoch.text, expected.blocks[i].epoch.text);
            }
        }
    }
}

}  // namespace
}  // namespace veskarin
