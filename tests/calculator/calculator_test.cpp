// calculator_test.cpp: the reading and writing rules, the spin step and Calculate, through an in-memory item store.
#include "calculator.h"
#include "item_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>

namespace {

const double MAX = DBL_MAX;

/* Doubles compared bit for bit, so that -0.0 and 0.0 differ. */
::testing::AssertionResult SameDouble(double Expected, double Actual)
{
    if (std::bit_cast<std::uint64_t>(Expected) == std::bit_cast<std::uint64_t>(Actual))
        return ::testing::AssertionSuccess();
    char Text[128];
    std::snprintf(Text, sizeof Text, "expected %.17g, got %.17g", Expected, Actual);
    return ::testing::AssertionFailure() << Text;
}

/* The value a two-decimal text of x stands for, by the C library in the C locale. */
double RoundedToHundredths(double x)
{
    char Text[400];
    std::snprintf(Text, sizeof Text, "%.2f", x);
    return std::strtod(Text, nullptr);
}

struct ReadCase {
    std::string Text;
    double Expected;
};

TEST(TextToLevel, ReadsTheDecimalFormAndIgnoresTheRest)
{
    const std::string Zeros400(400, '0');
    const ReadCase Cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"-", -0.0},
        {"-abc", -0.0},
        {"+", 0.0},
        {".", 0.0},
        {"-.", -0.0},
        {"0", 0.0},
        {"-0", -0.0},
        {"100", 100.0},
        {"+4", 4.0},
        {"  7.5", 7.5},
        {"\t\n\v\f\r 7.5", 7.5},
        {"\xA0" "7.5", 0.0},
        {"\b7.5", 0.0},
        {"12abc", 12.0},
        {"7.5xyz", 7.5},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"1e", 1.0},
        {"1E+", 1.0},
        {"1e-", 1.0},
        {"1E-2", 0.01},
        {"2.5e+3", 2500.0},
        {"1e2.5", 100.0},
        {"0x10", 0.0},
        {"- 5", -0.0},
        {"+-5", 0.0},
        {"+INF", 0.0},
        {"-INF", -0.0},
        {"+NAN", 0.0},
        {"-NAN", -0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0.1", 0.1},
        {"1e308", 1e308},
        {"1.7976931348623157e308", MAX},
        {"1e309", MAX},
        {"-1e400", -MAX},
        {"1e99999999999999999999", MAX},
        {"1" + Zeros400, MAX},
        {"1" + Zeros400 + "e-50", MAX},
        {"1" + Zeros400 + "e-100", 1e300},
        {"1e-310", 1e-310},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"-1e-99999999999999999999", -0.0},
        {"0." + Zeros400 + "1", 0.0},
        {"0." + Zeros400 + "1e100", 1e-301},
        {"0e99999", 0.0},
    };
    for (const ReadCase &Case : Cases)
        EXPECT_TRUE(SameDouble(Case.Expected, TextToLevel(Case.Text.c_str()))) << "text \"" << Case.Text << '"';
}

struct WriteCase {
    double Level;
    const char *Expected;
};

TEST(LevelToText, WritesTwoDecimalsPaddedToEight)
{
    const WriteCase Cases[] = {
        {0.0, "0.00    "},
        {1.0, "1.00    "},
        {-4.0, "-4.00   "},
        {2.5, "2.50    "},
        {123.456, "123.46  "},
        {100.0, "100.00  "},
        {0.125, "0.12    "},
        {0.375, "0.38    "},
        {0.005, "0.01    "},
        {-0.0, "-0.00   "},
        {-0.001, "-0.00   "},
        {99999.994, "99999.99"},
        {1e8, "100000000.00"},
        {1234567.89, "1234567.89"},
        {999999999999999.875, "999999999999999.88"},
        {-999999999999999.875, "-999999999999999.88"},
        {1e15, "1e+15   "},
        {-1e15, "-1e+15  "},
        {2e25, "2e+25   "},
        {1.2345678901234567e300, "1.2345678901234567e+300"},
        {-1.2345678901234567e300, "-1.2345678901234567e+300"},
        {MAX, "1.7976931348623157e+308"},
        {1e-310, "0.00    "},
    };
    for (const WriteCase &Case : Cases) {
        char Text[LEVEL_TEXT_SIZE];
        int nLen = LevelToText(Text, sizeof Text, Case.Level);
        EXPECT_STREQ(Case.Expected, Text) << "level " << Case.Level;
        EXPECT_EQ(static_cast<int>(std::string(Case.Expected).size()), nLen);
    }
}

TEST(LevelToText, NeverOverrunsASmallBuffer)
{
    char Text[8] = "xxxxxxx";
    EXPECT_EQ(7, LevelToText(Text, 8, 123456.0));
    EXPECT_STREQ("123456.", Text);
    EXPECT_EQ(0, LevelToText(Text, 0, 1.0));
}

class Store : public ::testing::Test {
protected:
    void SetUp() override { UseItemStore(); }
};

struct StepCase {
    std::string Before;
    int nScrollCode;
    std::string After;
};

enum { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL };

using StepLevelTest = Store;

TEST_F(StepLevelTest, ArrowsAddOrSubtractOneAndTheLowerStopsAtZero)
{
    const StepCase Cases[] = {
        {"", SB_LINEUP, "1.00    "},
        {"", SB_LINEDOWN, "0.00    "},
        {"0.5", SB_LINEDOWN, "0.00    "},
        {"-3", SB_LINEDOWN, "0.00    "},
        {"-3", SB_LINEUP, "-2.00   "},
        {"-0.5", SB_LINEUP, "0.50    "},
        {"1", SB_LINEDOWN, "0.00    "},
        {"12abc", SB_LINEUP, "13.00   "},
        {"abc", SB_LINEUP, "1.00    "},
        {"-", SB_LINEUP, "1.00    "},
        {"  7.5", SB_LINEDOWN, "6.50    "},
        {"99999999", SB_LINEUP, "100000000.00"},
        {"1e308", SB_LINEUP, "1e+308  "},
        {"1e400", SB_LINEUP, "1.7976931348623157e+308"},
    };
    for (int nField : {ITEM_FORWARD, ITEM_REVERSE}) {
        for (const StepCase &Case : Cases) {
            StoreSet(nField, Case.Before);
            StepLevel(nField, Case.nScrollCode);
            EXPECT_EQ(Case.After, StoreGet(nField)) << "field " << nField << " \"" << Case.Before << "\" code " << Case.nScrollCode;
            double Level = nField == ITEM_FORWARD ? Forward : Reverse;
            EXPECT_TRUE(SameDouble(TextToLevel(Case.After.c_str()), Level));
        }
    }
}

TEST_F(StepLevelTest, OtherScrollCodesDoNotEvenReadTheField)
{
    Forward = 42.0;
    StoreSet(ITEM_FORWARD, "12abc");
    for (int nCode : std::initializer_list<int>{SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL, 9, -1, 0x7FFF}) {
        StepLevel(ITEM_FORWARD, nCode);
        EXPECT_EQ("12abc", StoreGet(ITEM_FORWARD)) << "code " << nCode;
    }
    EXPECT_EQ(0, StoreReads(ITEM_FORWARD));
    EXPECT_EQ(42.0, Forward);
}

TEST_F(StepLevelTest, TouchesOnlyItsOwnField)
{
    StoreSet(ITEM_FORWARD, "100");
    StoreSet(ITEM_REVERSE, "4");
    StoreSet(ITEM_RESULT, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50");
    Forward = 100.0;
    StepLevel(ITEM_REVERSE, SB_LINEUP);
    EXPECT_EQ("5.00    ", StoreGet(ITEM_REVERSE));
    EXPECT_EQ(5.0, Reverse);
    EXPECT_EQ("100", StoreGet(ITEM_FORWARD));
    EXPECT_EQ(100.0, Forward);
    EXPECT_EQ("Fwd: 100.00   Rev: 4.00     SWR is: 1.50", StoreGet(ITEM_RESULT));
    EXPECT_EQ(0, StoreReads(ITEM_FORWARD));
}

TEST_F(StepLevelTest, UnknownFieldIsLeftAlone)
{
    StoreSet(ITEM_RESULT, "kept");
    StepLevel(ITEM_RESULT, SB_LINEUP);
    WriteLevel(ITEM_RESULT, 1.0);
    EXPECT_EQ("kept", StoreGet(ITEM_RESULT));
    EXPECT_EQ(0.0, ReadLevel(ITEM_RESULT));
}

struct CalculateCase {
    std::string Fwd, Rev;
    std::string FwdAfter, RevAfter, Result;
};

using CalculateTest = Store;

TEST_F(CalculateTest, NormalisesTheFieldsThenShowsTheRatioOrAMessage)
{
    const char *NotPositive = "Power levels must be numbers > 0";
    const char *Same = "Power levels cannot be the same";
    const char *ReverseAbove = "Reverse power must be < forward";
    const CalculateCase Cases[] = {
        {"100", "4", "100.00  ", "4.00    ", "Fwd: 100.00   Rev: 4.00     SWR is: 1.50"},
        {"10", "1", "10.00   ", "1.00    ", "Fwd: 10.00    Rev: 1.00     SWR is: 1.92"},
        {"100", "99", "100.00  ", "99.00   ", "Fwd: 100.00   Rev: 99.00    SWR is: 398.00"},
        {"7.5xyz", "0.3", "7.50    ", "0.30    ", "Fwd: 7.50     Rev: 0.30     SWR is: 1.50"},
        {"abc", "4", "0.00    ", "4.00    ", NotPositive},
        {"-abc", "4", "-0.00   ", "4.00    ", NotPositive},
        {"-5", "1", "-5.00   ", "1.00    ", NotPositive},
        {"5", "-1", "5.00    ", "-1.00   ", NotPositive},
        {"", "", "0.00    ", "0.00    ", NotPositive},
        {"0", "0", "0.00    ", "0.00    ", NotPositive},
        {"50", "50.0", "50.00   ", "50.00   ", Same},
        {"1", "4", "1.00    ", "4.00    ", ReverseAbove},
        {"1e300", "1e-300", "1e+300  ", "0.00    ", "Fwd: 1e+300   Rev: 0.00     SWR is: 1.00"},
        {"1e-300", "1e300", "0.00    ", "1e+300  ", ReverseAbove},
        {"2e25", "1e25", "2e+25   ", "1e+25   ", "Fwd: 2e+25    Rev: 1e+25    SWR is: 5.83"},
        {"1", "0.9999999999999999", "1.00    ", "1.00    ", "Fwd: 1.00     Rev: 1.00     SWR is: 18014398509481984.00"},
        {"1e-310", "1e-320", "0.00    ", "0.00    ", "Fwd: 0.00     Rev: 0.00     SWR is: 1.00"},
        {"1e9", "1", "1000000000.00", "1.00    ", "Fwd: 1000000000.00 Rev: 1.00     SWR is: 1.00"},
    };
    for (const CalculateCase &Case : Cases) {
        StoreSet(ITEM_FORWARD, Case.Fwd);
        StoreSet(ITEM_REVERSE, Case.Rev);
        StoreSet(ITEM_RESULT, "previous");
        Calculate();
        EXPECT_EQ(Case.FwdAfter, StoreGet(ITEM_FORWARD)) << Case.Fwd << " / " << Case.Rev;
        EXPECT_EQ(Case.RevAfter, StoreGet(ITEM_REVERSE)) << Case.Fwd << " / " << Case.Rev;
        EXPECT_EQ(Case.Result, StoreGet(ITEM_RESULT)) << Case.Fwd << " / " << Case.Rev;
        EXPECT_TRUE(SameDouble(TextToLevel(Case.Fwd.c_str()), Forward));
        EXPECT_TRUE(SameDouble(TextToLevel(Case.Rev.c_str()), Reverse));
    }
}

TEST_F(CalculateTest, RatioIsEvaluatedInExtendedPrecision)
{
    /* Ratios worked out beside the program in exact arithmetic: rho rounded
       to a double, 1 + rho, 1 - rho and their quotient to 64-bit mantissas,
       then the ratio to a double. Evaluated in doubles throughout, each
       would come out one unit in the last place off. */
    const struct {
        const char *Fwd, *Rev;
        double Ratio;
    } Cases[] = {
        {"10", "1", 1.9249505911485287},
        {"9", "1", 2.0},
        {"5", "4", 17.944271909999156},
        {"2", "1", 5.828427124746192},
    };
    for (const auto &Case : Cases) {
        StoreSet(ITEM_FORWARD, Case.Fwd);
        StoreSet(ITEM_REVERSE, Case.Rev);
        Calculate();
        EXPECT_TRUE(SameDouble(Case.Ratio, VSWR)) << Case.Fwd << " / " << Case.Rev;
    }
}

TEST_F(CalculateTest, MessagesKeepTheLastRatio)
{
    StoreSet(ITEM_FORWARD, "100");
    StoreSet(ITEM_REVERSE, "4");
    Calculate();
    EXPECT_EQ(1.5, VSWR);
    for (const char *Rev : {"0", "100", "400"}) {
        StoreSet(ITEM_REVERSE, Rev);
        Calculate();
        EXPECT_EQ(1.5, VSWR) << Rev;
    }
}

TEST_F(CalculateTest, ReadsForwardThenReverseAndWritesBothBeforeTheResult)
{
    std::string Order;
    static std::string *lpOrder;
    lpOrder = &Order;
    SetItemAccess(
        [](int nID, char *lpBuf, int nMax) {
            *lpOrder += "get" + std::to_string(nID) + ' ';
            std::snprintf(lpBuf, nMax, "%s", nID == ITEM_FORWARD ? "100" : "4");
            return static_cast<int>(std::string(lpBuf).size());
        },
        [](int nID, const char *) { *lpOrder += "set" + std::to_string(nID) + ' '; });
    Calculate();
    EXPECT_EQ("get102 get103 set102 set103 set108 ", Order);
}

TEST_F(CalculateTest, ReadsBackWhatItWrote)
{
    /* A level whose text is longer than the field can show is read whole
       at the next Calculate or step, not cut to the field's width. */
    for (const char *Typed : {"1e9", "1234567.89", "-99999999999.99", "1e15", "1.2345678901234567e300", "-1.2345678901234567e300", "1e400"}) {
        StoreSet(ITEM_FORWARD, Typed);
        StoreSet(ITEM_REVERSE, "1");
        Calculate();
        std::string Written = StoreGet(ITEM_FORWARD);
        Calculate();
        EXPECT_EQ(Written, StoreGet(ITEM_FORWARD)) << Typed;
        EXPECT_TRUE(SameDouble(RoundedToHundredths(TextToLevel(Typed)), Forward)) << Typed;
    }
}

TEST_F(CalculateTest, ResultLineWithLongLevelsTakesTheRatioInExponentForm)
{
    /* Two long unequal levels close together: the fixed ratio would push
       the line past 79 characters. */
    StoreSet(ITEM_FORWARD, "1.2345678901234567e300");
    StoreSet(ITEM_REVERSE, "1.2345678901234565e300");
    Calculate();
    std::string Line = StoreGet(ITEM_RESULT);
    EXPECT_LE(Line.size(), 79u);
    std::smatch Match;
    ASSERT_TRUE(std::regex_match(Line, Match,
                                 std::regex("Fwd: 1\\.2345678901234567e\\+300 Rev: 1\\.2345678901234565e\\+300 SWR is: (\\d\\.\\d\\de\\+1[56])")))
        << Line;
    double Shown = std::strtod(Match[1].str().c_str(), nullptr);
    EXPECT_NEAR(VSWR, Shown, VSWR * 0.005);
}

TEST_F(CalculateTest, NumbersIgnoreTheUsersLocale)
{
    /* The test run provides a compiled German locale (LOCPATH). */
    const char *Previous = std::setlocale(LC_ALL, nullptr);
    std::string Saved = Previous ? Previous : "C";
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the German locale is missing";
    ASSERT_STREQ(",", std::localeconv()->decimal_point);
    StoreSet(ITEM_FORWARD, "100");
    StoreSet(ITEM_REVERSE, "7.5");
    Calculate();
    std::string Fwd = StoreGet(ITEM_FORWARD), Rev = StoreGet(ITEM_REVERSE), Result = StoreGet(ITEM_RESULT);
    std::setlocale(LC_ALL, Saved.c_str());
    EXPECT_EQ("100.00  ", Fwd);
    EXPECT_EQ("7.50    ", Rev);
    EXPECT_EQ(7.5, Reverse);
    EXPECT_EQ("Fwd: 100.00   Rev: 7.50     SWR is: 1.75", Result);
}

TEST_F(CalculateTest, WithoutItemAccessNothingBreaks)
{
    SetItemAccess(nullptr, nullptr);
    Calculate();
    StepLevel(ITEM_FORWARD, SB_LINEUP);
    EXPECT_EQ(1.0, Forward);
}

TEST(RoundTrip, WriteThenReadGivesTheLevelRoundedToTwoDecimals)
{
    UseItemStore();
    std::mt19937_64 Random(20261216);
    std::uniform_int_distribution<int> Exponent(-330, 308);
    std::uniform_real_distribution<double> Mantissa(1.0, 10.0);
    for (int i = 0; i < 200000; ++i) {
        /* Every bit pattern half the time, decimal magnitudes otherwise. */
        double Level = i % 2 == 0 ? std::bit_cast<double>(Random())
                                  : Mantissa(Random) * std::pow(10.0, Exponent(Random)) * (i % 4 == 1 ? 1 : -1);
        if (!std::isfinite(Level))
            continue;
        WriteLevel(ITEM_REVERSE, Level);
        std::string Text = StoreGet(ITEM_REVERSE);
        ASSERT_LT(Text.size(), static_cast<size_t>(LEVEL_TEXT_SIZE)) << Text;
        ASSERT_TRUE(SameDouble(RoundedToHundredths(Level), ReadLevel(ITEM_REVERSE))) << Text;
    }
}

} // namespace
