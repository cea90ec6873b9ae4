/*
 * Exercises the path from response text to calibration value. Pole-zero text is read into a set,
 * reduced to a motion kind and evaluated at a frequency, while FAP tables are searched and
 * interpolated directly. The calibration tests then run both routes through the functions that
 * take a frequency and unit as text. Expected values come from hand calculation, from an
 * independent formula in std::complex, or from a second route through the same library. Many
 * comparisons are exact on purpose, so a change in the order of floating-point operations can fail
 * a test. The chosen vector path is shared state, which the block test saves and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "formats/c_format.h"
#include "formats/file_header.h"
#include "response/calib_value.h"
#include "response/fap_lookup.h"
#include "response/grids.h"
#include "response/pole_zero.h"
#include "response/vector_path.h"

namespace veskarin {
namespace {

// atan(1) is a quarter of pi, so eight times it is a full turn. Exact comparisons further down use
// this constant, so another way of computing it could change their last bit.
const double kTwoPi = 8.0 * std::atan(1.0);

// By hand, (1+2i)(3-4i) = 3 + 8 + (6-4)i = 11+2i. The quotient is (1+2i)(3+4i) / 25 = (-5+10i) /
// 25.
TEST(Complex, FormulasAsGiven) {
    Complex a{1.0, 2.0}, b{3.0, -4.0};
    Complex p = a * b;
    EXPECT_EQ(p.re, 11.0);
    EXPECT_EQ(p.im, 2.0);
    Complex q = a / b;
    EXPECT_DOUBLE_EQ(q.re, -5.0 / 25.0);
    EXPECT_DOUBLE_EQ(q.im, 10.0 / 25.0);
    // Dividing by zero gives NaN in both parts, not infinity. ConstantOnlySets meets the same rule
    // when the constant is zero.
    Complex r = Reciprocal(Complex{0.0, 0.0});
    EXPECT_TRUE(std::isnan(r.re) && std::isnan(r.im));
    EXPECT_EQ(Abs(Complex{3.0, 4.0}), 5.0);
    EXPECT_EQ(Abs(Complex{3e300, 4e300}), 5e300);  // no overflow on the way
    // Both parts are below the smallest normal double and their squares would underflow to zero,
    // so a plain square root of a sum would return 0 here.
    EXPECT_DOUBLE_EQ(Abs(Complex{3e-310, 4e-310}), 5e-310);
    // An infinite part wins over NaN, as it does in std::hypot. With a finite partner, in the next
    // check, NaN stays NaN.
    EXPECT_EQ(Abs(Complex{std::numeric_limits<double>::infinity(), std::nan("")}),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Abs(Complex{1.0, std::nan("")})));
}

TEST(PoleZero, ReadsZerosPolesAndConstant) {
    PoleZeroSet set;
    // The text declares three zeros but lists none, so the reader must fill them in as (0, 0).
    // Lines end in CRLF, as in the other multi-line texts here.
    ASSERT_TRUE(
        ReadSacText("ZEROS 3\r\nPOLES 4\r\n-0.0370 0.0370\r\n-0.0370 -0.0370\r\n-251.3 0.0\r\n"
                        "-131.0 467.3\r\nCONSTANT 3.6e+17\r\n",
                        set));
    EXPECT_EQ(set.declaredZeroCount, 3);
    ASSERT_EQ(set.zeros.size(), 3u);
    for (const Complex& z : set.zeros) EXPECT_TRUE(z.re == 0.0 && z.im == 0.0);
    ASSERT_EQ(set.poles.size(), 4u);
    EXPECT_EQ(set.poles[1].im, -0.037);
    EXPECT_EQ(set.poles[3].re, -131.0);
    EXPECT_EQ(set.constant, 3.6e17);

    // The counts are the expected vector sizes after filling or limiting: one listed zero out of
    // three declared gives 1 at the front and 0 at the back. A negative count gives an empty list,
    // a huge one stops at kMaxDeclaredCount, and 1e999 overflows to infinity. A missing CONSTANT
    // leaves 0.
    struct Case {
        const char* text;
        bool found;
        int zeros, poles;
        double firstZeroRe, lastZeroRe, constant;
        // clang-format off
    } cases[] = {
        {"ZEROS 3\r\n1 1\r\nPOLES 0\r\nCONSTANT 2\r\n", true, 3, 0, 1.0, 0.0, 2.0},
        {"* comment\r\nZEROS 2\r\nPOLES 1\r\n-1 0\r\nCONSTANT 5", true, 2, 1, 0.0, 0.0, 5.0},
        {"ZEROS 2\r\n\t-5\t7\r\n  -3 0 junk\r\nPOLES 0\r\n", true, 2, 0, -5.0, -3.0, 0.0},
        {"ZEROS -5\r\nPOLES 1\r\n", true, 0, 1, 0.0, 0.0, 0.0},      // a pole line past the end is (0, 0)
        {"ZEROS 2000000000\r\nPOLES 1\r\n-1 0\r\n", true, kMaxDeclaredCount, 1, 0.0, 0.0, 0.0},
        {"ZEROS 1\r\n1e999 nan\r\nCONSTANT 1", true, 1, 0, INFINITY, INFINITY, 1.0},  // no POLES
        {"zeros 1", false, 0, 0, 0.0, 0.0, 0.0},
        {"", false, 0, 0, 0.0, 0.0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PoleZeroSet s;
        // A text without the keyword returns false, and the checks below then require the set to
        // be still empty with a zero constant.
        EXPECT_EQ(ReadSacText(c.text, s), c.found);
        EXPECT_EQ(s.zeros.size(), static_cast<std::size_t>(c.zeros));
        EXPECT_EQ(s.poles.size(), static_cast<std::size_t>(c.poles));
        // front() and back() are undefined on an empty vector, so cases without zeros skip them.
        if (!s.zeros.empty()) {
            EXPECT_EQ(s.zeros.front().re, c.firstZeroRe);
            EXPECT_EQ(s.zeros.back().re, c.lastZeroRe);
        }
        EXPECT_EQ(s.constant, c.constant);
    }
    PoleZeroSet longLine;
    // The 200 blanks push "5 5" beyond the part of the line that is read, so the declared zero
    // keeps its fill value.
    ReadSacText("ZEROS 1\r\n" + std::string(200, ' ') + "5 5\r\nPOLES 0\r\n", longLine);
    EXPECT_EQ(longLine.zeros[0].re, 0.0);  // past the 127 characters of a line
}

// Scherbaum, Of Poles and Zeros, p. 43: poles -4.44 +- 4.44j, zeros 0 and 0, gain 0.4 give
// 0.2830262 at 1 Hz.
TEST(PoleZero, EvaluatesAKnownResponse) {
    // At 1 Hz s is 6.2832j. The two zeros give |s^2| = 39.478, and the pole pair gives s^2 + 8.88s
    // + 39.427, whose size is about 55.795. So 0.4 * 39.478 / 55.795 is about 0.28303.
    PoleZeroSet set;
    ReadSacText("ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n", set);
    EXPECT_NEAR(Abs(EvaluateResponse(set, 1.0, 2, FORM_COUNTS_PER_NM)), 0.2830262, 5e-8);
    // EvaluateResponse gives H without a unit factor, while ResponseAmplitude includes 1e9 in
    // either form. The relative tolerance 2e-7 matches the absolute 5e-8 allowed on 0.283 above.
    EXPECT_NEAR(ResponseAmplitude(set, 1.0, 2, FORM_NM_PER_COUNT), 1e9 / 0.2830262,
                1e9 / 0.2830262 * 2e-7);
}

// H(s) from the text's zeros, poles and constant, by the textbook formula in std::complex.
std::complex<double> Exact(const PoleZeroSet& set, double f) {
    // This reference multiplies over the whole zero list and never looks at declaredZeroCount. It
    // also avoids the library's own Complex, so a mistake there cannot cancel out.
    const std::complex<double> s(0.0, kTwoPi * f);
    std::complex<double> h(set.constant, 0.0);
    for (const Complex& z : set.zeros) h *= s - std::complex<double>(z.re, z.im);
    for (const Complex& p : set.poles) h /= s - std::complex<double>(p.re, p.im);
    return h;
}

// Velocity is H(s) / s and acceleration H(s) / s^2, wherever the file lists its origin zeros.
TEST(PoleZero, MotionKindsDivideByS) {
    // The rows vary where the origin zeros stand and how many there are. Some have fewer than the
    // motion removes, yet the result must still be H(s) / s or H(s) / s^2. A zero at 1e-300 is not
    // an origin zero and has to survive, while "0 -0" counts as one.
    struct Case {
        const char* name;
        const char* text;
        bool originZerosLast;  // the set the old rule (drop the last entries) got right
        // clang-format off
    } cases[] = {
        {"origin zeros first", "ZEROS 4\r\n0 0\r\n0 0\r\n-2 0\r\n-5 0\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", false},
        {"origin zeros last", "ZEROS 4\r\n-2 0\r\n-5 0\r\n0 0\r\n0 0\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", true},
        {"origin zeros implied", "ZEROS 4\r\n-2 0\r\n-5 0\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", true},
        {"one origin zero between", "ZEROS 3\r\n-2 0\r\n0 0\r\n-5 0\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", false},
        {"no zeros", "ZEROS 0\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", false},
        {"complex pair last", "ZEROS 4\r\n0 0\r\n0 0\r\n-8 9\r\n-8 -9\r\nPOLES 2\r\n-1 1\r\n-1 -1\r\nCONSTANT 3\r\n", false},
        {"near-origin zero kept", "ZEROS 2\r\n1e-300 0\r\n0 -0\r\nPOLES 1\r\n-1 0\r\nCONSTANT 3\r\n", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoleZeroSet set;
        ASSERT_TRUE(ReadSacText(c.text, set));
        // The frequencies must not be zero, because the expected values divide by s.
        for (double f : {0.01, 0.7, 3.0, 40.0}) {
            const std::complex<double> s(0.0, kTwoPi * f);
            const std::complex<double> h = Exact(set, f);
            const struct {
                MotionKind kind;
                std::complex<double> expected;
            } motions[] = {{MOTION_DISPLACEMENT, h},
                           {MOTION_VELOCITY, h / s},
                           {MOTION_ACCELERATION, h / (s * s)}};
            for (const auto& m : motions) {
                // The returned set and its zeroCount belong together: the evaluation below takes
                // both, and the original count would not fit the changed set.
                const MotionSet used = SetForMotion(set, m.kind);
                for (ResponseForm form : {FORM_COUNTS_PER_NM, FORM_NM_PER_COUNT}) {
                    // The inverse form is 1e9 / |H|, not the reciprocal of 1e9 * |H|, so the
                    // factor stands outside the choice.
                    const double expected =
                        1e9 * (form == FORM_COUNTS_PER_NM ? std::abs(m.expected)
                                                          : 1.0 / std::abs(m.expected));
                    const double one = ResponseAmplitude(used.set, f, used.zeroCount, form);
                    // std::complex rounds in a different order than the library, so this
                    // comparison is relative. Those after it compare the library with itself and
                    // are exact.
                    EXPECT_NEAR(one, expected, expected * 1e-13)
                        << f << " Hz, removed " << ZerosRemoved(m.kind);
                    // A block of one point goes through the block evaluation and must agree with
                    // the single-point call to the last bit.
                    double block = 0;
                    ResponseAmplitudes(used.set, std::span(&f, 1), used.zeroCount, form,
                                       std::span(&block, 1));
                    EXPECT_EQ(block, one);
                    if (c.originZerosLast)  // bit for bit the evaluation of the first zeros
                        EXPECT_EQ(one,
                                  ResponseAmplitude(
                                      set, f, set.declaredZeroCount - ZerosRemoved(m.kind), form));
                }
            }
        }
    }
    // the removed zero is the last origin zero: the others keep their order
    PoleZeroSet set;
    ReadSacText("ZEROS 4\r\n0 0\r\n-2 0\r\n0 0\r\n-5 0\r\nPOLES 0\r\nCONSTANT 1\r\n", set);
    // The list 0, -2, 0, -5 loses its third entry and becomes 0, -2, -5.
    const MotionSet velocity = SetForMotion(set, MOTION_VELOCITY);
    ASSERT_EQ(velocity.zeroCount, 3);
    EXPECT_EQ(velocity.set.zeros[1].re, -2.0);
    EXPECT_EQ(velocity.set.zeros[2].re, -5.0);
    // There was an origin zero to take away, so the division by s must not show up as an added
    // pole.
    EXPECT_TRUE(velocity.set.poles.empty());
    // Both origin zeros go, which leaves -2, -5 and moves -2 to the front.
    const MotionSet acceleration = SetForMotion(set, MOTION_ACCELERATION);
    EXPECT_EQ(acceleration.zeroCount, 2);
    EXPECT_EQ(acceleration.set.zeros[0].re, -2.0);
}

TEST(PoleZero, ConstantOnlySets) {
    PoleZeroSet constant;
    ReadSacText("ZEROS 0\r\nPOLES 0\r\nCONSTANT 4\r\n", constant);
    // With no zeros or poles H is the constant at any frequency: 4 * 1e9 one way and 1e9 / 4 the
    // other.
    EXPECT_EQ(ResponseAmplitude(constant, 3.0, 0, FORM_COUNTS_PER_NM), 4e9);
    EXPECT_EQ(ResponseAmplitude(constant, 3.0, 0, FORM_NM_PER_COUNT), 0.25e9);
    PoleZeroSet zero;
    ReadSacText("ZEROS 0\r\nPOLES 0\r\nCONSTANT 0\r\n", zero);
    EXPECT_EQ(ResponseAmplitude(zero, 3.0, 0, FORM_COUNTS_PER_NM), 0.0);
    EXPECT_TRUE(std::isnan(ResponseAmplitude(zero, 3.0, 0, FORM_NM_PER_COUNT)));  // 1 / (0, 0)
}

// Every compiled copy of the vector evaluation that this machine can run gives the bits of the
// per-point formula; the copies it cannot run are refused, and the test says which ran.
TEST(PoleZero, BlockEvaluationIsBitIdenticalOnEveryPath) {
    // Three zeros are listed, but the evaluations below pass a zero count of 2, so -15.15 takes no
    // part and only the two origin zeros do.
    PoleZeroSet set;
    ReadSacText(
        "ZEROS 3\r\n0 0\r\n0 0\r\n-15.15 0\r\nPOLES 11\r\n-0.037 0.037\r\n-0.037 -0.037\r\n"
        "-15.64 0\r\n-97.34 400.7\r\n-97.34 -400.7\r\n-255.1 0\r\n-374.8 0\r\n-520.3 0\r\n"
        "-10530 10050\r\n-10530 -10050\r\n-13300 0\r\nCONSTANT 5.0e+22\r\n",
        set);
    std::vector<double> grid = MakeDecadeGrid(0.001, 20, 300);
    // points past the safe range of the plain hypotenuse (both ends), and ones that are not numbers
    for (double f : {0.0, std::numeric_limits<double>::infinity(), -3.0, std::nan(""), 1e200, 1e30,
                     1e-300, 5e-324})
        grid.push_back(f);
    // A constant of 1e-300 drives the products to the very bottom of the double range, where
    // underflow can change the result if a vector copy scales differently from the single-point
    // code.
    PoleZeroSet tiny = set;
    tiny.constant = 1e-300;
    // The path choice outlives this test, so the starting one is kept for the restore at the end.
    const VectorPath before = ActiveVectorPath();
    for (VectorPath path : kAllVectorPaths) {
        if (!UseVectorPath(path)) {
            EXPECT_FALSE(VectorPathSupported(path));
            EXPECT_EQ(ActiveVectorPath(), before)
                << "a refused path must leave the choice as it was";
            std::printf("[ path     ] %s: not run (this processor or build lacks it)\n",
                        VectorPathName(path));
            continue;
        }
        ASSERT_EQ(ActiveVectorPath(), path);
        std::printf("[ path     ] %s: run\n", VectorPathName(path));
        for (const PoleZeroSet* s : {&set, &tiny}) {
            for (ResponseForm form : {FORM_COUNTS_PER_NM, FORM_NM_PER_COUNT}) {
                // every length up to a few groups of the widest copy, so each tail is met
                for (std::size_t length : {grid.size(), std::size_t{1}, std::size_t{7},
                                           std::size_t{33}, std::size_t{65}}) {
                    // Points are taken from the end of the grid, where the eight special values
                    // sit. Length 7 holds special values only, while 33 mixes those eight with the
                    // last 25 ordinary points.
                    std::span<const double> points(grid.data() + grid.size() - length, length);
                    // The extra last element is a guard. An amplitude is never negative, so -1.0
                    // can only remain there if nothing wrote past the requested length.
                    std::vector<double> block(length + 1, -1.0);
                    ResponseAmplitudes(*s, points, 2, form,
                                       std::span<double>(block.data(), length));
                    EXPECT_EQ(block[length], -1.0) << "written past the end";
                    for (std::size_t i = 0; i < length; ++i) {
                        const double one = ResponseAmplitude(*s, points[i], 2, form);
                        // NaN never compares equal, even to itself, so the NaN points need their
                        // own check.
                        if (std::isnan(one))
                            EXPECT_TRUE(std::isnan(block[i]))
                                << VectorPathName(path) << " point " << i;
                        else
                            EXPECT_EQ(block[i], one)
                                << VectorPathName(path) << " point " << i << " at " << points[i];
                    }
                }
            }
        }
    }
    // Later tests must run on the path that was active before the loop.
    UseVectorPath(before);
}

TEST(PoleZero, VectorPathNames) {
    // Names and paths must convert both ways, so adding a path also needs a name the parser knows.
    for (VectorPath path : kAllVectorPaths) EXPECT_EQ(ParseVectorPath(VectorPathName(path)), path);
    EXPECT_EQ(ParseVectorPath("sse9"), std::nullopt);
    // Baseline has to run on any machine, which guarantees that the block test above exercises at
    // least one path.
    EXPECT_TRUE(VectorPathSupported(VectorPath::kBaseline));
}

TEST(FapLookup, CalibrationAtFrequencies) {
    // Entries are frequency, amplitude and phase, and the result is 1e18 / amplitude. At 1.5 the
    // interpolated amplitude is 300. At 0.5, below the first entry, it is 100, on the same
    // straight line. Above the last entry and at a negative frequency there is no value.
    const std::string table = "1 200 0\r\n2 400 0\r\n";
    struct Case {
        double f;
        std::optional<double> expected;
    } cases[] = {{1.0, 1e18 / 200}, {1.5, 1e18 / 300},   {0.5, 1e18 / 100},
                 {2.0, 1e18 / 400}, {3.0, std::nullopt}, {-1.0, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(FapCalibrationAt(table, c.f), c.expected);
    }
    // A zero amplitude is still a found entry, so the answer is infinity and not an absent value.
    EXPECT_EQ(FapCalibrationAt("1 0 0", 1.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FapCalibrationAt("1 200 0 2", 2.0), std::nullopt);    // a frequency without amplitude
    EXPECT_EQ(FapCalibrationAt("1 200 0 2 400", 2.0), 1e18 / 400);  // a last pair without phase
    // The next number, 5, therefore becomes the amplitude: 1e18 / 5 = 2e17.
    EXPECT_EQ(FapCalibrationAt("1\t200 5 0", 1.0), 2e17);  // TAB is no separator: "1\t200" reads 1
    EXPECT_EQ(FapCalibrationAt("", 1.0), std::nullopt);
}

TEST(FapLookup, ConvertForEveryMotionAndForm) {
    // Without the convert flag the motion kind makes no difference: 250 gives 250 * 1000 = 250000
    // in one form and 1e18 / 250 = 4e15 in the other. With the flag, velocity stays as it is and
    // the other two kinds change. The expected expressions are compared exactly, so their order of
    // operations matters.
    const double a = 250.0, f = 2.0;
    struct Case {
        ResponseForm form;
        MotionKind motion;
        bool convert;
        double expected;
        // clang-format off
    } cases[] = {
        {FORM_COUNTS_PER_NM, MOTION_VELOCITY, false, a * 1000},
        {FORM_COUNTS_PER_NM, MOTION_DISPLACEMENT, false, a * 1000},
        {FORM_NM_PER_COUNT, MOTION_ACCELERATION, false, 1e18 / a},
        {FORM_COUNTS_PER_NM, MOTION_DISPLACEMENT, true, a * 1000 * kTwoPi / f},
        {FORM_COUNTS_PER_NM, MOTION_VELOCITY, true, a * 1000},
        {FORM_COUNTS_PER_NM, MOTION_ACCELERATION, true, a * 1000 / (kTwoPi / f)},
        {FORM_NM_PER_COUNT, MOTION_DISPLACEMENT, true, 1e18 / a * kTwoPi * f},
        {FORM_NM_PER_COUNT, MOTION_VELOCITY, true, 1e18 / a},
        {FORM_NM_PER_COUNT, MOTION_ACCELERATION, true, 1e18 / a / (kTwoPi * f)},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFapAmplitude(a, f, c.form, c.motion, c.convert), c.expected)
            << c.form << c.motion << c.convert;
    // The reciprocal form divides by the amplitude without a guard, so zero gives infinity, in
    // line with FapCalibrationAt.
    EXPECT_EQ(ConvertFapAmplitude(0.0, f, FORM_NM_PER_COUNT, MOTION_VELOCITY, false),
              std::numeric_limits<double>::infinity());
}

TEST(Grids, DecadeGrid) {
    // Every decade is split into 300 equal steps, each 0.03 times the decade's start. Four decades
    // from 0.001 give 1200 points, so index 1200 is 10.0 and the step becomes 0.3. Then 34 points
    // run from 10.0 to 19.9, since 20.2 would pass the limit: 1234 in all.
    std::vector<double> g = MakeDecadeGrid(0.001, 20, 300);
    ASSERT_EQ(g.size(), 1234u);
    EXPECT_EQ(g.front(), 0.0010000000000000002);
    EXPECT_EQ(FormatNumber("%10.7lf", g.back()), "19.9000000");
    EXPECT_EQ(FormatNumber("%10.7lf", g[1200]), "10.0000000");
    EXPECT_EQ(FormatNumber("%10.7lf", g[1201]), "10.3000000");

    // Ten points 0.9 apart fill the decade from 1, and 10 itself opens the next decade, which
    // makes eleven.
    std::vector<double> ten = MakeDecadeGrid(1, 10, 10);
    ASSERT_EQ(ten.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ten[i], 1 + 0.9 * i, 1e-12);
    EXPECT_NEAR(ten[10], 10.0, 1e-12);

    // The grid starts from the decade's start 0.1, not from the lower limit. With steps of 0.225,
    // the points 0.1 and 0.325 fall below 0.5 and are left out. After 1.0 the step is 2.25, and
    // 3.25 is past the limit.
    std::vector<double> small = MakeDecadeGrid(0.5, 3, 4);
    ASSERT_EQ(small.size(), 3u);
    EXPECT_NEAR(small[0], 0.55, 1e-12);
    EXPECT_NEAR(small[1], 0.775, 1e-12);
    EXPECT_NEAR(small[2], 1.0, 1e-12);

    std::vector<double> hundred = MakeDecadeGrid(0.01, 100, 10);
    ASSERT_FALSE(hundred.empty());
    // Rounding puts the last point just above 100, yet it is kept, so the upper limit must be
    // tested with some tolerance.
    EXPECT_EQ(hundred.back(), 100.00000000000001);

    // Zero, negative, NaN or infinite input gives an empty grid instead of an endless loop or an
    // error. The last row shows that finite, ordered limits can also be refused when they are
    // huge.
    struct Bad {
        double low, high;
        int points;
    } bad[] = {{0, 20, 300},    {-1, 20, 300},  {0.001, 0, 300},        {0.001, 20, 0},
               {0.001, 20, -5}, {NAN, 20, 300}, {0.001, INFINITY, 300}, {1e300, 1e305, 10}};
    for (const auto& b : bad)
        EXPECT_TRUE(MakeDecadeGrid(b.low, b.high, b.points).empty()) << b.low << " " << b.high;
    EXPECT_TRUE(MakeDecadeGrid(20, 0.001, 300).empty());
    // An excessive request is limited to kMaxGridPoints, not refused.
    EXPECT_EQ(MakeDecadeGrid(0.001, 20, 2000000000).size(), kMaxGridPoints);
    // below the resolution both decade starts are the first one under 1e-10: one decade
    EXPECT_EQ(MakeDecadeGrid(1e-300, 1e-299, 3).size(), 3u);
}

TEST(Grids, LinearGrid) {
    // Both ends are included, so the step is (10 - 1) / (10 - 1) = 1, with nine steps for ten
    // points.
    std::vector<double> g = MakeLinearGrid(1, 10, 10);
    ASSERT_EQ(g.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g[i], 1.0 + i);
    std::vector<double> wide = MakeLinearGrid(0.001, 20, 300);
    ASSERT_EQ(wide.size(), 300u);
    EXPECT_NEAR(wide.back(), 20.0, 1e-9);
    // A single point returns the lower limit. The step formula would divide by zero here, so this
    // case needs separate treatment.
    EXPECT_EQ(MakeLinearGrid(5, 5, 1), std::vector<double>{5.0});
    EXPECT_EQ(MakeLinearGrid(1, 10, 1), std::vector<double>{1.0});
    EXPECT_TRUE(MakeLinearGrid(10, 1, 10).empty());
    EXPECT_TRUE(MakeLinearGrid(5, 5, 2).empty());  // zero step
    EXPECT_TRUE(MakeLinearGrid(1, 10, 0).empty());
    EXPECT_TRUE(MakeLinearGrid(1, 10, -3).empty());
    EXPECT_TRUE(MakeLinearGrid(1, INFINITY, 3).empty());
    EXPECT_EQ(MakeLinearGrid(0, 1, 2000000000).size(), kMaxGridPoints);
}

TEST(Calib, ExamplesOfTheRightPanel) {
    // The values follow the FapLookup table: 1e18 / 200 = 5e15. The expected text has six
    // significant digits and a three-digit exponent. A frequency beyond the table gives
    // CALIB_NO_VALUE with empty text.
    const std::string fap = "1 200 0\r\n2 400 0\r\n";
    struct FapCase {
        const char* freq;
        CalibOutcome outcome;
        const char* text;
    } fapCases[] = {{"1.0", CALIB_VALUE, "5e+015"},
                    {"1.5", CALIB_VALUE, "3.33333e+015"},
                    {"0.5", CALIB_VALUE, "1e+016"},
                    {"3", CALIB_NO_VALUE, ""}};
    for (const auto& c : fapCases) {
        CalibResult r = UpdateCalib(FileFormat::FapKvq, fap, c.freq, "nm/counts*sec", "Hz");
        EXPECT_EQ(r.outcome, c.outcome) << c.freq;
        EXPECT_EQ(r.text, c.text) << c.freq;
    }
    // Text of the wrong family is rejected, while empty text is a separate outcome: there was
    // nothing to calculate from.
    EXPECT_EQ(RecalcCalibFromFap("ZEROS 1", "1.0").outcome, CALIB_REJECTED);
    EXPECT_EQ(RecalcCalibFromFap("", "1.0").outcome, CALIB_NOTHING);
    EXPECT_EQ(RecalcCalibFromFap("1 0 0", "1").text, "inf");

    // three origin zeros, two poles, constant C: with "nm/counts*sec" two zeros take part
    const std::string sac = "ZEROS 3\r\nPOLES 2\r\n-1 0\r\n-2 0\r\nCONSTANT 7\r\n";
    // With s = jw, |s + 1| is hypot(1, w) and |s + 2| is hypot(2, w). The zeros argument is the
    // number of origin zeros still in play: 3 for "nm/counts", 2 for "*sec" and 1 for "*sec**2".
    auto expected = [](double f, int zeros) {
        const double w = kTwoPi * f;
        return 1e9 / (7 * std::pow(w, zeros) / (std::hypot(1.0, w) * std::hypot(2.0, w)));
    };
    CalibResult velocity = UpdateCalib(FileFormat::Sac, sac, "1.0", "nm/counts*sec", "Hz");
    ASSERT_EQ(velocity.outcome, CALIB_VALUE);
    EXPECT_NEAR(velocity.value, expected(1.0, 2), expected(1.0, 2) * 1e-14);
    EXPECT_EQ(velocity.text, FormatNumber("%lg", velocity.value));
    EXPECT_NEAR(RecalcCalibFromSac(sac, "1.0", "nm/counts", "Hz").value, expected(1.0, 3),
                expected(1.0, 3) * 1e-14);
    EXPECT_NEAR(RecalcCalibFromSac(sac, "1.0", "nm/counts*sec**2", "Hz").value, expected(1.0, 1),
                expected(1.0, 1) * 1e-14);
    // 0.3 Hz written in rad/sec must give the same result. The 17 digits carry the double through
    // text unchanged, and comparing the six-digit result hides any last-bit difference from the
    // unit conversion.
    EXPECT_EQ(
        RecalcCalibFromSac(sac, FormatNumber("%.17g", kTwoPi * 0.3), "nm/counts*sec", "rad/sec")
            .text,
        RecalcCalibFromSac(sac, "0.3", "nm/counts*sec", "Hz").text);
    EXPECT_EQ(RecalcCalibFromSac("POLES 1", "1", "nm/counts", "Hz").outcome, CALIB_REJECTED);
    EXPECT_EQ(RecalcCalibFromSac("", "1", "nm/counts", "Hz").outcome, CALIB_NOTHING);

    // This is a rule about the text, not a general number test: ".5" does not start a
    // recalculation but "0.5" does, and a negative number does too, while zero does not.
    for (const char* t : {"", ".5", "0", "0.0", "abc"}) EXPECT_FALSE(FreqTextStartsRecalc(t)) << t;
    for (const char* t : {"0.5", "1", "-2", "1e3"}) EXPECT_TRUE(FreqTextStartsRecalc(t)) << t;
}

}  // namespace
}  // namespace veskarin
