// The input formats of the registry: which entry takes each real file and each layout's edge,
// by the first bytes of a document or the lines of a text file, and that no two text formats
// take the same file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/file_header.h"
#include "formats/text_encoding.h"
#include "import/format_registry.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

constexpr std::string_view kDataCentre = "SAC PZ, data-centre headers";
constexpr std::string_view kAsterisk = "SAC PZ, asterisk header";
constexpr std::string_view kHash = "SAC PZ, hash header";
constexpr std::string_view kFapCal2 = "FAP, CAL2 header (KVQ or GSE2)";
constexpr std::string_view kGse2Paz = "GSE2 calibration, PAZ2 stages";
constexpr std::string_view kStationXml = "FDSN StationXML";
constexpr std::string_view kResp = "RESP (rdseed, evalresp)";
constexpr std::string_view kHeaderless = "SAC PZ or FAP without header";

// The format the registry gives bytes, as the file reader asks it; and how many text formats
// other than the header-less files (the last entry) take them.
struct Sniffed {
    std::string_view name;
    int textTakers = 0;
};

Sniffed Sniff(const std::string& bytes) {
    Sniffed s;
    const std::vector<std::string> lines = SplitFileLines(TextAsUtf8(bytes));
    const auto formats = InputFormats();
    for (const InputFormat* f : formats.first(formats.size() - 1))
        if (f->sniffLines && f->sniffLines(lines)) ++s.textTakers;
    const InputFormat* document = DocumentFormatOf(bytes.substr(0, 65536));
    s.name = document ? document->name : TextFormatOf(lines).name;
    return s;
}

TEST(FormatRegistry, EachRealFileIsTakenByItsFormat) {
    const std::string fixtures = VESKARIN_FIXTURES, inventories = VESKARIN_STATIONXML,
                      resp = VESKARIN_RESP;
    const struct {
        std::string path;
        std::string_view format;
    } cases[] = {
        {fixtures + "/broadband_asterisk.sac", kAsterisk},
        {fixtures + "/scherbaum_hash.sac", kHash},
        {fixtures + "/cal2_gse2.fap", kFapCal2},
        {fixtures + "/headerless_kvq.fap", kHeaderless},
        {fixtures + "/two_column.fap", kHeaderless},
        {fixtures + "/iu_cor_10_bh1.sacpz", kDataCentre},
        {fixtures + "/realdata/IU.ANMO.00.BHZ.sacpz", kDataCentre},
        {fixtures + "/realdata/IU_ANMO_00_BHZ.sacpz", kDataCentre},
        {fixtures + "/realdata/IU_ANMO_BH.sacpz", kDataCentre},
        {fixtures + "/realdata/NZCRLZ_HHZ10.pz", kDataCentre},
        {fixtures + "/realdata/SAC_PZs_KARC_BHZ", kHeaderless},
        {fixtures + "/realdata/BSD__HH_Z.2000-06-19-0000_GSE", kGse2Paz},
        {inventories + "/IU_ANMO_BH.xml", kStationXml},
        {inventories + "/IRIS_single_channel_with_response.xml", kStationXml},
        {inventories + "/no_default_namespace.xml", kStationXml},
        {inventories + "/only_soh.xml", kStationXml},
        {resp + "/RESP.ANMO.IU.00.BHZ", kResp},
        {resp + "/RESP.BW.FURT..EHZ", kResp},
        {resp + "/RESP.NZ.CRLZ.10.HHZ", kResp},
        {resp + "/RESP.NZ.CRLZ.10.HHZ.windows", kResp},
        {resp + "/RESP.SG.ST..LDO", kResp},
        {resp + "/RESP.XX.NR008..HHZ.130.1.100", kResp},
        {resp + "/RESP.XX.NS007..BHZ.CMG3T.120.1500", kResp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string bytes = test::ReadFile(c.path);
        ASSERT_FALSE(bytes.empty());
        const Sniffed s = Sniff(bytes);
        EXPECT_EQ(s.name, c.format);
        const bool textFormat = c.format != kStationXml && c.format != kHeaderless;
        EXPECT_EQ(s.textTakers, textFormat ? 1 : 0) << "the sniffs exclude each other";
    }
}

// The edges between the layouts: what the first line alone would misread.
TEST(FormatRegistry, LayoutEdges) {
    const std::string cal2 = "CAL2 ABC   BHZ      1.0        1.     20.00000 2005/01/01 00:00\n";
    const struct {
        const char* what;
        std::string text;
        std::string_view format;
    } cases[] = {
        {"a data centre's header under the program's own rule",
         "* **********************************\n* NETWORK   (KNETWK): IU\n* **********************************\nZEROS 0\n",
         kDataCentre},
        {"the own header, an upper-case line in it",
         "* *******\n* Network           : XX\n* NETWORK : YY\n* *******\nZEROS 1\n", kAsterisk},
        {"a data centre's header without a rule", "* STATION : ABC\nZEROS 0\n", kDataCentre},
        {"an asterisk that names no field", "* a comment\nZEROS 0\n", kHeaderless},
        {"the hash header", "# Station ABC\nZEROS 0\n", kHash},
        {"comment lines like the hash header over a RESP channel",
         "# Station ABC\n#\n B050F03     Station:     ABC\n", kResp},
        {"CAL2 with a PAZ2 stage", cal2 + "PAZ2  1 V  0.1E+01                 0   0.0    0   0 \n", kGse2Paz},
        {"CAL2 with a PAZ2 stage after others", cal2 + "DIG2  2 0.4E+06\nPAZ2  1 V  1.0\n", kGse2Paz},
        {"CAL2 with a FAP2 table", cal2 + "FAP2 0  C                 3 KVQ\n1 2 3\n", kFapCal2},
        {"CAL2 alone", cal2, kFapCal2},
        {"an empty file", "", kHeaderless},
        {"a bare body", "ZEROS 2\nPOLES 0\nCONSTANT 1\n", kHeaderless},
        {"a document", "\xEF\xBB\xBF  <q:FDSNStationXML xmlns:q=\"x\"/>", kStationXml},
        {"XML of another kind", "<?xml version=\"1.0\"?><other/>", kHeaderless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sniffed s = Sniff(c.text);
        EXPECT_EQ(s.name, c.format);
        EXPECT_LE(s.textTakers, 1);
    }
}

// What the registry's reader gives through the file reader: the format decides the layout
// and the blocks, the question is asked of a header-less file only.
TEST(FormatRegistry, TheQuestionIsForHeaderlessFilesOnly) {
    const struct {
        std::string text;
        bool asked;
        FileHeaderLayout layout;
        std::size_t blocks;
    } cases[] = {
        {"ZEROS 1\nPOLES 0\nCONSTANT 2\n", true, LAYOUT_NONE, 1},
        {"# Station ABC\nZEROS 1\n", false, LAYOUT_HASH, 1},
        {"* NETWORK : XX\nZEROS 0\n* NETWORK : YY\nZEROS 0\n", false, LAYOUT_ASTERISK, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool asked = false;
        const std::vector<std::string> lines = SplitFileLines(c.text);
        const ResponseFile f = ReadResponseBlocks(lines, "f", "2020.01.01 00:00:00", [&] {
            asked = true;
            return std::optional<FileFormat>(FileFormat::Sac);
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(f.status, LOAD_OK);
        EXPECT_EQ(f.layout, c.layout);
        EXPECT_EQ(f.blocks.size(), c.blocks);
    }
}

}  // namespace
}  // namespace veskarin
