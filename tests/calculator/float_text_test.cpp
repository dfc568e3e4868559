// float_text_test.cpp: the C library's double texts against the C++ library's to_chars and from_chars, on many random doubles and numbers.
#include "float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

/* What a conversion wrote and said. */
struct Written {
    std::string Text;
    std::errc Error;
    bool operator==(const Written &) const = default;
};

template <typename Convert> Written Write(size_t nRoom, Convert Conversion)
{
    std::string Buffer(nRoom, '#');
    const std::to_chars_result Result = Conversion(Buffer.data(), Buffer.data() + nRoom);
    if (Result.ec != std::errc())
        return {std::string(), Result.ec};
    return {Buffer.substr(0, static_cast<size_t>(Result.ptr - Buffer.data())), Result.ec};
}

/* Doubles of every kind the calculator meets: any bit pattern, levels
   typed in hundredths and thousandths (whose halves are the ties of
   "%.2f"), ratios, powers of two (where the gap between doubles halves)
   and their neighbours. */
class DoubleSource {
public:
    explicit DoubleSource(std::uint64_t Seed) : Random(Seed) {}

    double Next()
    {
        switch (Random() % 5) {
        case 0:
            for (;;) {
                const double Value = std::bit_cast<double>(static_cast<std::uint64_t>(Random()));
                if (std::isfinite(Value))
                    return Value;
            }
        case 1:
            return static_cast<double>(static_cast<std::int64_t>(Random() % 200000001) - 100000000) / 100.0;
        case 2:
            return static_cast<double>(Random() % 100000000) / 1000.0 + 0.005;
        case 3:
            return std::pow(10.0, std::uniform_real_distribution<double>(-30.0, 40.0)(Random));
        default: {
            const double Power = std::ldexp(1.0, static_cast<int>(Random() % 2000) - 1000);
            const int nStep = static_cast<int>(Random() % 3) - 1;
            return nStep == 0 ? Power : std::nextafter(Power, nStep > 0 ? INFINITY : 0.0);
        }
        }
    }

private:
    std::mt19937_64 Random;
};

constexpr int DOUBLES = 200000;

TEST(FloatText, TheCLibrarysTextsAreTheCppLibrarysOnRandomDoubles)
{
    DoubleSource Source(20240518);
    for (int i = 0; i < DOUBLES; ++i) {
        const double Value = Source.Next();
        /* The calculator's two-decimal forms. */
        for (std::chars_format Format : {std::chars_format::fixed, std::chars_format::scientific}) {
            const Written Cpp = Write(400, [&](char *f, char *l) { return std::to_chars(f, l, Value, Format, 2); });
            const Written C = Write(400, [&](char *f, char *l) { return CDoubleToChars(f, l, Value, Format, 2); });
            ASSERT_EQ(Cpp, C) << std::hexfloat << Value << " format " << static_cast<int>(Format) << ": C++ " << Cpp.Text
                              << ", C " << C.Text;
        }
        const Written Cpp = Write(40, [&](char *f, char *l) { return std::to_chars(f, l, Value, std::chars_format::scientific); });
        const Written C = Write(40, [&](char *f, char *l) { return CDoubleToShortestChars(f, l, Value); });
        ASSERT_EQ(Cpp, C) << std::hexfloat << Value << ": C++ " << Cpp.Text << ", C " << C.Text;
    }
}

TEST(FloatText, TooLittleRoomIsValueTooLargeForBoth)
{
    const struct {
        double Value;
        size_t nRoom;
    } Cases[] = {{1e300, 24}, {123.456, 5}, {-0.5, 4}, {1.7976931348623157e308, 23}, {5e-324, 5}};
    for (const auto &Case : Cases) {
        EXPECT_EQ(Write(Case.nRoom, [&](char *f, char *l) { return std::to_chars(f, l, Case.Value, std::chars_format::fixed, 2); }),
                  Write(Case.nRoom, [&](char *f, char *l) { return CDoubleToChars(f, l, Case.Value, std::chars_format::fixed, 2); }))
            << Case.Value;
        EXPECT_EQ(Write(Case.nRoom, [&](char *f, char *l) { return std::to_chars(f, l, Case.Value, std::chars_format::scientific); }),
                  Write(Case.nRoom, [&](char *f, char *l) { return CDoubleToShortestChars(f, l, Case.Value); }))
            << Case.Value;
    }
}

/* What reading a text gave: the double's bits, how far it read, what it said. */
struct Read {
    std::uint64_t Bits;
    std::ptrdiff_t nUsed;
    std::errc Error;
    bool operator==(const Read &) const = default;
};

Read ReadWith(const std::string &Text, bool bCpp)
{
    double Value = -7.0;
    const std::from_chars_result Result = bCpp ? std::from_chars(Text.data(), Text.data() + Text.size(), Value)
                                               : CCharsToDouble(Text.data(), Text.data() + Text.size(), Value);
    return {std::bit_cast<std::uint64_t>(Value), Result.ptr - Text.data(), Result.ec};
}

/* A decimal number as a user or the calculator might write it, with what
   may follow it: digits around a point, zeros before and after, exponents
   far beyond the double range either way, and a tail to ignore. */
std::string RandomNumberText(std::mt19937_64 &Random)
{
    static const char *const Tails[] = {"", "", "abc", "e", "e+", "E-x", ".5", "x1", " 7", "0x10"};
    auto Digits = [&](size_t nMost) {
        std::string Text;
        for (size_t n = Random() % (nMost + 1); n > 0; --n)
            Text.push_back(static_cast<char>('0' + Random() % 10));
        return Text;
    };
    std::string Text = std::string(Random() % 3, '0') + Digits(20);
    if (Random() % 2)
        Text += "." + std::string(Random() % 4 == 0 ? Random() % 330 : 0, '0') + Digits(25);
    if (Random() % 2) {
        const char *const Signs[] = {"", "+", "-"};
        Text += (Random() % 2 ? "e" : "E") + std::string(Signs[Random() % 3]) +
                std::to_string(Random() % 4 == 0 ? Random() % 100000 : Random() % 400);
    }
    return Text + Tails[Random() % std::size(Tails)];
}

TEST(FloatText, TheCLibraryReadsNumbersAsTheCppLibraryDoes)
{
    std::mt19937_64 Random(7);
    DoubleSource Source(99);
    for (int i = 0; i < DOUBLES; ++i) {
        std::string Text = RandomNumberText(Random);
        ASSERT_EQ(ReadWith(Text, true), ReadWith(Text, false)) << '"' << Text << '"';
        /* And every shortest text reads back to its double. */
        const Written Shortest = Write(40, [&](char *f, char *l) { return CDoubleToShortestChars(f, l, std::fabs(Source.Next())); });
        ASSERT_EQ(ReadWith(Shortest.Text, true), ReadWith(Shortest.Text, false)) << Shortest.Text;
    }
}

TEST(FloatText, EdgesOfReading)
{
    for (const char *lpText : {"", ".", ".e5", "e5", "5.", "5.e3", "0e999999", "1e-400", "1e400", "1e-310", "2.4703282292062327e-324",
                               "2.4703282292062328e-324", "0x10", "00000.00000", "1.7976931348623158e308", "1.7976931348623159e308"})
        EXPECT_EQ(ReadWith(lpText, true), ReadWith(lpText, false)) << '"' << lpText << '"';
}

} // namespace
