// The decimal benchmark: the portability layer's packed-decimal addition,
// multiplication and division against Intel's Decimal Floating-Point Math
// Library (decimal128, ties rounded away from zero, each result quantized to
// the result's scale). Both sides take the same 100,000 pairs of
// decimal(15,2) values, converted from the same texts before any timing;
// sums go into (16,2), products into (30,4), quotients into (31,16). Before
// timing, the first 1,000 results of each operation must read the same on
// both sides, or the run fails. The two sides run in turn each repetition;
// counters give each side's operations per second (over the median of its
// repetitions) and the ratio of ours over the peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <bid_conf.h>
#include <bid_functions.h>

#include <portlayer/cv.h>
#include <portlayer/mh.h>

#include "alternation.h"

namespace {

constexpr std::size_t kPairs = 100000;
constexpr std::size_t kChecked = 1000;
constexpr int32_t kPrecision = 15, kScale = 2;
constexpr int32_t kOperandBytes = kPrecision / 2 + 1;
constexpr int32_t kResultBytes = 16;   // the largest packed decimal, 31 digits

using PackedRoutine = int32_t (*)(const void *, int32_t, int32_t, const void *, int32_t, int32_t,
                                  void *, int32_t, int32_t);
using PeerRoutine = BID_UINT128 (*)(BID_UINT128, BID_UINT128, _IDEC_round, _IDEC_flags *);

struct Operation {
    const char *name;
    PackedRoutine ours;
    PeerRoutine peer;
    int32_t precision, scale;   // of the result
};

const Operation kOperations[] = {
    {"add", MHpkadd, bid128_add, 16, 2},
    {"multiply", MHpkmul, bid128_mul, 30, 4},
    {"divide", MHpkdiv, bid128_div, 31, 16},
};

constexpr _IDEC_round kTiesAway = BID_ROUNDING_TIES_AWAY;

// The shared operands, made once: texts of 1 to 13 integer digits and 2
// fraction digits, either sign; divisors are never zero.
struct Operands {
    std::vector<unsigned char> ours_a, ours_b;   // kOperandBytes each
    std::vector<BID_UINT128> peer_a, peer_b;

    Operands()
    {
        std::mt19937_64 random(20261227);
        ours_a.resize(kPairs * kOperandBytes);
        ours_b.resize(kPairs * kOperandBytes);
        peer_a.resize(kPairs);
        peer_b.resize(kPairs);
        for (std::size_t i = 0; i < kPairs; ++i) {
            make(random, i, ours_a, peer_a);
            make(random, i, ours_b, peer_b);
        }
    }

    static void make(std::mt19937_64 &random, std::size_t i, std::vector<unsigned char> &ours,
                     std::vector<BID_UINT128> &peer)
    {
        const int digits = 1 + static_cast<int>(random() % (kPrecision - kScale));
        std::string text = random() % 2 == 0 ? "" : "-";
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        text += '.';
        text += static_cast<char>('0' + random() % 10);
        text += static_cast<char>('1' + random() % 9);   // never zero
        if (CVapk(text.c_str(), '.', kPrecision, kScale, &ours[i * kOperandBytes]) != OK)
            throw std::runtime_error("bad operand " + text);
        _IDEC_flags flags = 0;
        peer[i] = bid128_from_string(text.data(), kTiesAway, &flags);
    }
};

const Operands *operands = nullptr;

BID_UINT128 quantum(int32_t scale)
{
    std::string text = "1E-" + std::to_string(scale);
    _IDEC_flags flags = 0;
    return bid128_from_string(text.data(), kTiesAway, &flags);
}

double run_ours(const Operation &op, std::vector<unsigned char> &results)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kPairs; ++i)
        op.ours(&operands->ours_a[i * kOperandBytes], kPrecision, kScale,
                &operands->ours_b[i * kOperandBytes], kPrecision, kScale,
                &results[i * kResultBytes], op.precision, op.scale);
    benchmark::DoNotOptimize(results.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double run_peer(const Operation &op, std::vector<BID_UINT128> &results)
{
    const BID_UINT128 q = quantum(op.scale);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kPairs; ++i) {
        _IDEC_flags flags = 0;
        results[i] = bid128_quantize(op.peer(operands->peer_a[i], operands->peer_b[i], kTiesAway, &flags),
                                     q, kTiesAway, &flags);
    }
    benchmark::DoNotOptimize(results.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peer's "+dddE-s" as plain decimal text with s fraction digits.
std::string peer_text(BID_UINT128 value, int32_t scale)
{
    char raw[64];
    _IDEC_flags flags = 0;
    bid128_to_string(raw, value, &flags);
    const std::string text(raw);
    const std::size_t e = text.find('E');
    std::string digits = text.substr(1, e - 1);
    if (std::stoi(text.substr(e + 1)) != -scale)
        return "unquantized " + text;
    if (digits.size() <= static_cast<std::size_t>(scale))
        digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    const std::string plain = scale > 0 ? whole + "." + fraction : whole;
    const bool zero = plain.find_first_not_of("0.") == std::string::npos;
    return (text[0] == '-' && !zero ? "-" : "") + plain;
}

std::string our_text(const unsigned char *packed, int32_t precision, int32_t scale)
{
    char text[64];
    int32_t length = 0;
    if (CVpka(packed, precision, scale, '.', 40, scale, 1, text, &length) != OK)
        return "unreadable";
    return text;
}

// The first kChecked results of each operation read the same on both sides.
bool results_agree()
{
    std::vector<unsigned char> ours(kPairs * kResultBytes);
    std::vector<BID_UINT128> peer(kPairs);
    bool agree = true;
    for (const Operation &op : kOperations) {
        run_ours(op, ours);
        run_peer(op, peer);
        for (std::size_t i = 0; i < kChecked; ++i) {
            const std::string a = our_text(&ours[i * kResultBytes], op.precision, op.scale);
            const std::string b = peer_text(peer[i], op.scale);
            if (a != b) {
                std::cerr << "decimal_bench: " << op.name << " result " << i << ": ours " << a
                          << ", the peer's " << b << "\n";
                agree = false;
                break;
            }
        }
    }
    return agree;
}

void BM_Decimal(benchmark::State &state, const Operation &op)
{
    std::vector<unsigned char> ours(kPairs * kResultBytes);
    std::vector<BID_UINT128> peer(kPairs);
    bench::Alternation sides;
    for (auto _ : state) {
        const double ours_seconds = run_ours(op, ours);
        sides.add(ours_seconds, run_peer(op, peer));
    }
    sides.report(state, static_cast<double>(kPairs), "ours_ops_per_s", "peer_ops_per_s", "ours_over_peer");
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        static const Operands made;
        operands = &made;
    } catch (const std::exception &error) {
        std::cerr << "decimal_bench: " << error.what() << "\n";
        return 1;
    }
    if (!results_agree())
        return 1;
    for (const Operation &op : kOperations)
        benchmark::RegisterBenchmark((std::string("BM_") + op.name).c_str(), BM_Decimal, op)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
