#include "response/pole_zero.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/numbers.h"

namespace veskarin {

namespace {

// The line at the front of rest, without its CR LF.
std::string_view FirstLine(std::string_view rest) {
    std::size_t end = rest.find("\r\n");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// Drops the line at the front of rest together with its CR LF.
void DropLine(std::string_view& rest) {
    std::size_t end = rest.find("\r\n");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
}

// Drops rest through the first occurrence of keyword and the one character after it; false
// when keyword is not there.
bool DropThrough(std::string_view& rest, std::string_view keyword) {
    std::size_t at = rest.find(keyword);
    if (at == std::string_view::npos) return false;
    rest = rest.substr(at + keyword.size());
    if (!rest.empty()) rest.remove_prefix(1);
    return true;
}

int ReadCount(std::string_view& rest) {
    int count = LenientAtoi(FirstLine(rest));
    DropLine(rest);
    return std::clamp(count, -kMaxDeclaredCount, kMaxDeclaredCount);
}

// A zero or pole line: the real part is the first token delimited by blank, CR, LF or TAB;
// the imaginary part is what follows that delimiter, leading TABs skipped, up to the next TAB.
Complex ReadComplexLine(std::string_view line) {
    constexpr std::size_t kMaxLine = 127;
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
    auto isDelimiter = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    std::size_t i = 0;
    while (i < line.size() && isDelimiter(line[i])) ++i;
    if (i == line.size()) return {};
    std::size_t start = i;
    while (i < line.size() && !isDelimiter(line[i])) ++i;
    Complex z;
    z.re = LenientAtof(line.substr(start, i - start));
    if (i < line.size()) ++i;  // the delimiter after the real part
    while (i < line.size() && line[i] == '\t') ++i;
    std::size_t tab = line.find('\t', i);
    std::string_view imaginary = line.substr(i, tab == std::string_view::npos ? std::string_view::npos : tab - i);
    z.im = LenientAtof(imaginary);
    return z;
}

double TwoPi() { return 8.0 * std::atan(1.0); }

}  // namespace

bool ReadPoleZeroSet(std::string_view text, PoleZeroSet& set) {
    set = PoleZeroSet{};
    std::string_view rest = text;
    if (!DropThrough(rest, "ZEROS")) return false;
    set.declaredZeroCount = ReadCount(rest);
    for (int i = 0; i < set.declaredZeroCount; ++i) {
        std::string_view line = FirstLine(rest);
        if (line.find("POLES") != std::string_view::npos) {
            // zeros at the origin are left out of the text: the rest are (0, 0)
            set.zeros.resize(static_cast<std::size_t>(set.declaredZeroCount));
            break;
        }
        set.zeros.push_back(ReadComplexLine(line));
        DropLine(rest);
    }
    if (DropThrough(rest, "POLES")) {
        set.declaredPoleCount = ReadCount(rest);
        for (int i = 0; i < set.declaredPoleCount; ++i) {
            set.poles.push_back(ReadComplexLine(FirstLine(rest)));
            DropLine(rest);
        }
    }
    if (DropThrough(rest, "CONSTANT")) set.constant = LenientAtof(rest);
    return true;
}

namespace {

Complex Finish(const PoleZeroSet& set, Complex n, Complex d, ResponseForm form) {
    const Complex k = Complex{set.constant, 0.0} * (n / d);
    return form == FORM_COUNTS_PER_NM ? k : Reciprocal(k);
}

std::size_t UsedZeros(const PoleZeroSet& set, int zeroCount) {
    if (zeroCount <= 0) return 0;
    return std::min(static_cast<std::size_t>(zeroCount), set.zeros.size());
}

}  // namespace

Complex EvaluateResponse(const PoleZeroSet& set, double frequencyHz, int zeroCount, ResponseForm form) {
    const Complex s{0.0, TwoPi() * frequencyHz};
    Complex n{1.0, 0.0};
    const std::size_t used = UsedZeros(set, zeroCount);
    for (std::size_t i = 0; i < used; ++i) n = n * (s - set.zeros[i]);
    Complex d{1.0, 0.0};
    for (const Complex& p : set.poles) d = d * (s - p);
    return Finish(set, n, d, form);
}

double ResponseAmplitude(const PoleZeroSet& set, double frequencyHz, int zeroCount, ResponseForm form) {
    return 1e9 * Abs(EvaluateResponse(set, frequencyHz, zeroCount, form));
}

// Compiled for AVX2 as well as for the baseline, chosen when the program starts; neither uses
// fused multiply-add, so both give the same bits.
__attribute__((target_clones("avx512f", "avx2", "default")))
void ResponseAmplitudes(const PoleZeroSet& set, std::span<const double> frequenciesHz, int zeroCount,
                        ResponseForm form, std::span<double> amplitudes) {
    // Blocks of points side by side: each step below does the same operation for every point
    // of the block, so the compiler can use vector instructions, while every point still goes
    // through exactly the operations of EvaluateResponse, in the same order.
    constexpr std::size_t kBlock = 32;
    const std::size_t count = std::min(frequenciesHz.size(), amplitudes.size());
    const std::size_t used = UsedZeros(set, zeroCount);
    const double twoPi = TwoPi();
    for (std::size_t at = 0; at < count; at += kBlock) {
        // the last block is filled up with its last frequency; only its own points are kept
        const std::size_t n = std::min(kBlock, count - at);
        double f[kBlock];
        std::memcpy(f, frequenciesHz.data() + at, n * sizeof(double));
        for (std::size_t k = n; k < kBlock; ++k) f[k] = f[n - 1];
        double sIm[kBlock], nRe[kBlock], nIm[kBlock], dRe[kBlock], dIm[kBlock];
        for (std::size_t k = 0; k < kBlock; ++k) {
            sIm[k] = twoPi * f[k];
            nRe[k] = 1.0;
            nIm[k] = 0.0;
            dRe[k] = 1.0;
            dIm[k] = 0.0;
        }
        for (std::size_t i = 0; i < used; ++i) {
            const Complex z = set.zeros[i];
            for (std::size_t k = 0; k < kBlock; ++k) {
                const double bRe = 0.0 - z.re;
                const double bIm = sIm[k] - z.im;
                const double re = nRe[k] * bRe - nIm[k] * bIm;
                const double im = nRe[k] * bIm + bRe * nIm[k];
                nRe[k] = re;
                nIm[k] = im;
            }
        }
        for (const Complex& p : set.poles) {
            for (std::size_t k = 0; k < kBlock; ++k) {
                const double bRe = 0.0 - p.re;
                const double bIm = sIm[k] - p.im;
                const double re = dRe[k] * bRe - dIm[k] * bIm;
                const double im = dRe[k] * bIm + bRe * dIm[k];
                dRe[k] = re;
                dIm[k] = im;
            }
        }
        const double c = set.constant;
        double kRe[kBlock], kIm[kBlock];
        for (std::size_t k = 0; k < kBlock; ++k) {
            const double den = dRe[k] * dRe[k] + dIm[k] * dIm[k];
            const double qRe = (nRe[k] * dRe[k] + nIm[k] * dIm[k]) / den;
            const double qIm = (nIm[k] * dRe[k] - nRe[k] * dIm[k]) / den;
            kRe[k] = c * qRe - 0.0 * qIm;
            kIm[k] = c * qIm + qRe * 0.0;
        }
        if (form == FORM_NM_PER_COUNT) {
            for (std::size_t k = 0; k < kBlock; ++k) {
                const double m = kRe[k] * kRe[k] + kIm[k] * kIm[k];
                const double rRe = kRe[k] / m;
                const double rIm = -kIm[k] / m;
                kRe[k] = rRe;
                kIm[k] = rIm;
            }
        }
        double r[kBlock];
        for (std::size_t k = 0; k < kBlock; ++k) r[k] = __builtin_sqrt(kRe[k] * kRe[k] + kIm[k] * kIm[k]);
        for (std::size_t k = 0; k < n; ++k) {
            if (!AbsPlainIsSafe(r[k])) r[k] = AbsScaled(kRe[k], kIm[k]);  // as Abs decides
            amplitudes[at + k] = 1e9 * r[k];
        }
    }
}

MotionSet SetForMotion(const PoleZeroSet& set, int zerosRemoved) {
    MotionSet m{set, 0};
    std::vector<Complex>& zeros = m.set.zeros;
    for (int order = 0; order < zerosRemoved; ++order) {
        auto origin = std::find_if(zeros.rbegin(), zeros.rend(),
                                   [](const Complex& z) { return z.re == 0.0 && z.im == 0.0; });
        if (origin != zeros.rend()) zeros.erase(std::next(origin).base());
        else m.set.poles.push_back(Complex{0.0, 0.0});  // s - 0 is s: the response divided by s
    }
    m.zeroCount = static_cast<int>(zeros.size());
    return m;
}

MotionSet SetForMotion(const PoleZeroSet& set, MotionKind kind) { return SetForMotion(set, ZerosRemoved(kind)); }

}  // namespace veskarin
