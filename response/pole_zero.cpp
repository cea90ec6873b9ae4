#include "response/pole_zero.h"

#include <algorithm>
#include <cmath>

#include "formats/number_reading.h"
#include "response/amplitude_kernel.h"
#include "response/vector_path.h"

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
    std::string_view imaginary =
        line.substr(i, tab == std::string_view::npos ? std::string_view::npos : tab - i);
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

// The per-point formula, the reference of the vector kernel (response/amplitude_kernel_body.h):
// ResponseAmplitudes must give the bits of ResponseAmplitude at every point, so a change of the
// arithmetic here is a change there too.  PoleZero.BlockEvaluationIsBitIdenticalOnEveryPath in
// tests/core/response_test.cpp compares every copy of the kernel this machine can run with it.
Complex EvaluateResponse(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form) {
    const Complex s{0.0, TwoPi() * frequencyHz};
    Complex n{1.0, 0.0};
    const std::size_t used = UsedZeros(set, zeroCount);
    for (std::size_t i = 0; i < used; ++i) n = n * (s - set.zeros[i]);
    Complex d{1.0, 0.0};
    for (const Complex& p : set.poles) d = d * (s - p);
    return Finish(set, n, d, form);
}

double ResponseAmplitude(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form) {
    return 1e9 * Abs(EvaluateResponse(set, frequencyHz, zeroCount, form));
}

void ResponseAmplitudes(const PoleZeroSet& set, std::span<const double> frequenciesHz,
                        int zeroCount, ResponseForm form, std::span<double> amplitudes) {
    const kernel::AmplitudeBlockInput in{set.zeros.data(),
                                         UsedZeros(set, zeroCount),
                                         set.poles.data(),
                                         set.poles.size(),
                                         set.constant,
                                         TwoPi(),
                                         form == FORM_NM_PER_COUNT,
                                         frequenciesHz.data(),
                                         amplitudes.data(),
                                         std::min(frequenciesHz.size(), amplitudes.size())};
#if defined(VESKARIN_VECTOR_KERNELS)
    switch (ActiveVectorPath()) {
    case VectorPath::kAvx512: kernel::AmplitudesAvx512(in); return;
    case VectorPath::kAvx2: kernel::AmplitudesAvx2(in); return;
    case VectorPath::kBaseline: break;
    }
#endif
    kernel::AmplitudesBaseline(in);
}

MotionSet SetForMotion(const PoleZeroSet& set, int zerosRemoved) {
    MotionSet m{set, 0};
    std::vector<Complex>& zeros = m.set.zeros;
    for (int order = 0; order < zerosRemoved; ++order) {
        auto origin = std::find_if(zeros.rbegin(), zeros.rend(),
                                   [](const Complex& z) { return z.re == 0.0 && z.im == 0.0; });
        if (origin != zeros.rend())
            zeros.erase(std::next(origin).base());
        else
            m.set.poles.push_back(Complex{0.0, 0.0});  // s - 0 is s: the response divided by s
    }
    m.zeroCount = static_cast<int>(zeros.size());
    return m;
}

MotionSet SetForMotion(const PoleZeroSet& set, MotionKind kind) {
    return SetForMotion(set, ZerosRemoved(kind));
}

}  // namespace veskarin
