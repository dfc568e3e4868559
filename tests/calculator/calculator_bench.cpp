// calculator_bench.cpp: Calculate and TextToLevel, each beside the same conversions done with the C library.
#include "calculator.h"
#include "item_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

/* What a user types: the typical case, stray letters, blanks, exponents,
   large levels and a message case. */
const char *const Pairs[][2] = {
    {"100", "4"}, {"7.5xyz", "0.3"}, {"10", "1"}, {"  12.25", "0.5"},
    {"1234567.89", "12.5"}, {"1e9", "2e3"}, {"99.99", "99.9"}, {"abc", "4"},
};
const int PAIR_COUNT = sizeof Pairs / sizeof Pairs[0];

/* The calculation with the C library's conversions: the same item reads,
   field writes, checks and result line. */
void BaselineCalculate(void)
{
    char Fwd[LEVEL_TEXT_SIZE], Rev[LEVEL_TEXT_SIZE], Print[PRINT_SIZE];
    StoreGetText(ITEM_FORWARD, Fwd, sizeof Fwd);
    StoreGetText(ITEM_REVERSE, Rev, sizeof Rev);
    double F = std::strtod(Fwd, nullptr), R = std::strtod(Rev, nullptr);
    std::snprintf(Print, sizeof Print, "%-8.2f", F);
    StoreSetText(ITEM_FORWARD, Print);
    std::snprintf(Print, sizeof Print, "%-8.2f", R);
    StoreSetText(ITEM_REVERSE, Print);
    if (!(F > 0.0) || !(R > 0.0) || F == R || R > F) {
        StoreSetText(ITEM_RESULT, "message");
        return;
    }
    double Rho = std::sqrt(R / F);
    double Ratio = static_cast<double>((1.0L + Rho) / (1.0L - Rho));
    std::snprintf(Print, sizeof Print, "Fwd: %-8.2f Rev: %-8.2f SWR is: %4.2f", F, R, Ratio);
    StoreSetText(ITEM_RESULT, Print);
}

/* Each round types one pair into the fields and calculates. */
void RunCalculations(benchmark::State &State, void (*lpfnCalculate)(void))
{
    UseItemStore();
    int i = 0;
    for (auto _ : State) {
        StoreSetText(ITEM_FORWARD, Pairs[i][0]);
        StoreSetText(ITEM_REVERSE, Pairs[i][1]);
        lpfnCalculate();
        i = (i + 1) % PAIR_COUNT;
    }
}

void BM_Calculate(benchmark::State &State) { RunCalculations(State, Calculate); }
void BM_CalculateBaseline(benchmark::State &State) { RunCalculations(State, BaselineCalculate); }

void RunReads(benchmark::State &State, double (*lpfnRead)(const char *))
{
    int i = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(lpfnRead(Pairs[i / 2][i % 2]));
        i = (i + 1) % (2 * PAIR_COUNT);
    }
}

double StrtodRead(const char *lpText) { return std::strtod(lpText, nullptr); }

void BM_TextToLevel(benchmark::State &State) { RunReads(State, TextToLevel); }
void BM_TextToLevelBaseline(benchmark::State &State) { RunReads(State, StrtodRead); }

BENCHMARK(BM_Calculate);
BENCHMARK(BM_CalculateBaseline);
BENCHMARK(BM_TextToLevel);
BENCHMARK(BM_TextToLevelBaseline);

} // namespace

BENCHMARK_MAIN();
