/* float_text.h: a double to text and back, as std::to_chars and std::from_chars give them, also where the C++ library lacks their floating-point forms. */
/*
 * The calculator writes and reads its numbers with these, never with the
 * user's locale. Where the C++ library has the floating-point to_chars and
 * from_chars they are used as they stand; where it has not (the libc++ of
 * the WebAssembly build), the C library's correctly rounded printf and
 * strtod give the very same texts and values. The C library's forms are
 * always built, so that tests can hold them against the C++ library's.
 *
 * Only the forms the calculator uses are offered: fixed and scientific
 * with a precision, the shortest scientific text that reads back to the
 * same double, and reading a decimal number (digits with at most one point
 * and an optional exponent, no sign, no words, no hexadecimal).
 */
#ifndef VELMORA_FLOAT_TEXT_H
#define VELMORA_FLOAT_TEXT_H

#include <charconv>

/* Format is fixed or scientific. */
std::to_chars_result DoubleToChars(char *lpFirst, char *lpLast, double Value, std::chars_format Format, int nPrecision);
/* The shortest scientific text that reads back to Value. */
std::to_chars_result DoubleToShortestChars(char *lpFirst, char *lpLast, double Value);
/* A decimal number at lpFirst: result_out_of_range (Value unchanged) when
   it is beyond the double range or so small that it reads as zero. */
std::from_chars_result CharsToDouble(const char *lpFirst, const char *lpLast, double &Value);

/* The same three from the C library. */
std::to_chars_result CDoubleToChars(char *lpFirst, char *lpLast, double Value, std::chars_format Format, int nPrecision);
std::to_chars_result CDoubleToShortestChars(char *lpFirst, char *lpLast, double Value);
std::from_chars_result CCharsToDouble(const char *lpFirst, const char *lpLast, double &Value);

#endif
