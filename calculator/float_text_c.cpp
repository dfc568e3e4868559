// float_text_c.cpp: a double to text and back from the C library's printf and strtod, with the texts and values of the C++ library's to_chars and from_chars.
//
// A unit of its own, so that a program whose C++ library has to_chars and
// from_chars links none of this (nor printf with it): only the tests and the
// builds without them call these.
#include "float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/* printf's text of Value in the C locale (the program never sets another
   numeric locale). */
std::string Printed(const char *lpFormat, int nPrecision, double Value)
{
    const int nLength = std::snprintf(nullptr, 0, lpFormat, nPrecision, Value);
    if (nLength < 0)
        return std::string();
    std::string Text(static_cast<size_t>(nLength) + 1, '\0');
    std::snprintf(Text.data(), Text.size(), lpFormat, nPrecision, Value);
    Text.resize(static_cast<size_t>(nLength));
    return Text;
}

std::to_chars_result CopyOut(char *lpFirst, char *lpLast, const std::string &Text)
{
    if (Text.empty() || static_cast<size_t>(lpLast - lpFirst) < Text.size())
        return {lpLast, std::errc::value_too_large};
    std::memcpy(lpFirst, Text.data(), Text.size());
    return {lpFirst + Text.size(), std::errc()};
}

double ReadBack(const std::string &Text) { return std::strtod(Text.c_str(), nullptr); }

/* The next text of the same length up from a positive "d.ddde+XX" text:
   its last digit raised by one, carried as far as needed. */
std::string NextUp(const std::string &Text)
{
    const size_t nE = Text.find('e');
    std::string Digits;
    for (size_t i = 0; i < nE; ++i)
        if (Text[i] != '.')
            Digits.push_back(Text[i]);
    int nExponent = std::atoi(Text.c_str() + nE + 1);
    size_t i = Digits.size();
    while (i > 0 && Digits[i - 1] == '9')
        Digits[--i] = '0';
    if (i == 0) {
        Digits.insert(Digits.begin(), '1');
        Digits.pop_back();
        ++nExponent;
    } else
        ++Digits[i - 1];
    std::string Up(1, Digits[0]);
    if (Digits.size() > 1)
        Up += "." + Digits.substr(1);
    char Exponent[16];
    std::snprintf(Exponent, sizeof Exponent, "e%c%02d", nExponent < 0 ? '-' : '+', nExponent < 0 ? -nExponent : nExponent);
    return Up + Exponent;
}

/* The text of that many digits nearest Magnitude that reads back to it,
   or an empty one: the correctly rounded text, or, when that falls short
   below, the next one up, which may still read back where the gap between
   doubles above is twice the one below (at a power of two). */
std::string ReadingBack(double Magnitude, int nDigits)
{
    const std::string Nearest = Printed("%.*e", nDigits - 1, Magnitude);
    const double Back = ReadBack(Nearest);
    if (Back == Magnitude)
        return Nearest;
    if (Back < Magnitude) {
        std::string Up = NextUp(Nearest);
        if (ReadBack(Up) == Magnitude)
            return Up;
    }
    return std::string();
}

/* The shortest text that reads back, and of those the nearest. A length
   that has one makes every longer length have one (its digits and a 0),
   so the length is found by halving; 17 digits always read back. */
std::string ShortestScientific(double Magnitude)
{
    int nLow = 1, nHigh = 17;
    while (nLow < nHigh) {
        const int nMiddle = (nLow + nHigh) / 2;
        if (ReadingBack(Magnitude, nMiddle).empty())
            nLow = nMiddle + 1;
        else
            nHigh = nMiddle;
    }
    return nLow == 17 ? Printed("%.*e", 16, Magnitude) : ReadingBack(Magnitude, nLow);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::to_chars_result CDoubleToChars(char *lpFirst, char *lpLast, double Value, std::chars_format Format, int nPrecision)
{
    if (Format == std::chars_format::fixed)
        return CopyOut(lpFirst, lpLast, Printed("%.*f", nPrecision, Value));
    if (Format == std::chars_format::scientific)
        return CopyOut(lpFirst, lpLast, Printed("%.*e", nPrecision, Value));
    return {lpLast, std::errc::invalid_argument};
}

std::to_chars_result CDoubleToShortestChars(char *lpFirst, char *lpLast, double Value)
{
    if (!std::isfinite(Value))
        return CopyOut(lpFirst, lpLast, Printed("%.*e", 0, Value));
    const std::string Magnitude = ShortestScientific(std::fabs(Value));
    return CopyOut(lpFirst, lpLast, std::signbit(Value) ? "-" + Magnitude : Magnitude);
}

/* strtod reads more than from_chars does (a sign, hexadecimal, words), so
   it is given only the decimal number found here. */
std::from_chars_result CCharsToDouble(const char *lpFirst, const char *lpLast, double &Value)
{
    const char *p = lpFirst;
    bool bDigits = false, bNonZero = false;
    for (; p < lpLast && IsDigit(*p); ++p)
        bDigits = true, bNonZero |= *p != '0';
    if (p < lpLast && *p == '.')
        for (++p; p < lpLast && IsDigit(*p); ++p)
            bDigits = true, bNonZero |= *p != '0';
    if (!bDigits)
        return {lpFirst, std::errc::invalid_argument};
    if (p < lpLast && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        if (q < lpLast && (*q == '+' || *q == '-'))
            ++q;
        if (q < lpLast && IsDigit(*q)) {
            while (q < lpLast && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    const std::string Number(lpFirst, p);
    const double Read = std::strtod(Number.c_str(), nullptr);
    /* A number that reads as infinity, or as zero though it has a digit
       other than zero, is out of range; a subnormal one is not. */
    if (std::isinf(Read) || (Read == 0.0 && bNonZero))
        return {p, std::errc::result_out_of_range};
    Value = Read;
    return {p, std::errc()};
}
