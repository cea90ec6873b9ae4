// Response texts come from anywhere: every reader finishes on any bytes, with bounded sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/fap_text.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/file_loader.h"
#include "response/curve.h"
#include "response/fap_lookup.h"
#include "response/pole_zero.h"

namespace veskarin {
namespace {

std::vector<std::string> NastyTexts() {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xff);
    return {
        binary,
        std::string("ZEROS 2\0\0\r\nPOLES 1\r\n\0\0 5\r\nCONSTANT 1", 36),
        "ZEROS 2000000000\r\n",
        "ZEROS 2000000000\r\nPOLES 2000000000\r\nCONSTANT 1e999",
        "ZEROS -5\r\nPOLES -7\r\nCONSTANT nan",
        "ZEROS 1\r\n" + std::string(100000, '9') + " " + std::string(100000, '1') + "\r\nPOLES 1\r\n",
        "ZEROS",
        "POLES 3\r\nCONSTANT 2",
        "1 2 3 4 5 6 7",
        "1e999 0 0 nan nan nan -1 -0 inf",
        std::string(131071, ' '),
        std::string(131071, '\n'),
        "CAL2" + std::string(100000, 'x'),
        "* *******\n* Start             :" + std::string(500, ','),
    };
}

TEST(BadInput, ReadersFinishWithBoundedResults) {
    for (const std::string& text : NastyTexts()) {
        SCOPED_TRACE(text.substr(0, 40));
        PoleZeroSet set;
        ReadPoleZeroSet(text, set);
        EXPECT_LE(set.zeros.size(), static_cast<std::size_t>(kMaxDeclaredCount));
        EXPECT_LE(set.poles.size(), static_cast<std::size_t>(kMaxDeclaredCount));
        (void)ResponseAmplitude(set, 1.0, set.declaredZeroCount, FORM_NM_PER_COUNT);

        (void)FapCalibrationAt(text, 1.0);
        for (FapAmplitudeRule rule : {FAP_KEEP, FAP_RECIPROCAL_1E18, FAP_RECIPROCAL_1E21})
            (void)ReformatFapLines(text, rule);
        std::string scaled = text;
        ScaleFapLines(scaled);
        std::string completed = text;
        CompleteFapPhase(completed);

        (void)ParseTimestamp(text);
        (void)ParseSacStartTime(text);

        const std::vector<std::string> lines = SplitFileLines(text);
        LoadedResponse r = LoadResponseLines(lines, "x", "t", [] { return std::optional<int>(FILE_FAP_GSE2); });
        if (r.status == LOAD_OK) {
            EXPECT_LE(r.text.size(), kMaxResponseText);
        }

        CurveRequest q;
        q.storedText = text;
        q.pointsText = "10";
        CurveResult c = ComputeCurve(q);
        EXPECT_LE(c.points.size(), 50u);
        q.mainViewIsFap = true;
        (void)ComputeCurve(q);
    }
}

}  // namespace
}  // namespace veskarin
