// float_text.cpp: a double to text and back: the C++ library's to_chars and from_chars where it has them, else the same from printf and strtod (float_text_c.cpp).
#include "float_text.h"

#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result DoubleToChars(char *lpFirst, char *lpLast, double Value, std::chars_format Format, int nPrecision)
{
    return std::to_chars(lpFirst, lpLast, Value, Format, nPrecision);
}

std::to_chars_result DoubleToShortestChars(char *lpFirst, char *lpLast, double Value)
{
    return std::to_chars(lpFirst, lpLast, Value, std::chars_format::scientific);
}

std::from_chars_result CharsToDouble(const char *lpFirst, const char *lpLast, double &Value)
{
    return std::from_chars(lpFirst, lpLast, Value);
}

#else

std::to_chars_result DoubleToChars(char *lpFirst, char *lpLast, double Value, std::chars_format Format, int nPrecision)
{
    return CDoubleToChars(lpFirst, lpLast, Value, Format, nPrecision);
}

std::to_chars_result DoubleToShortestChars(char *lpFirst, char *lpLast, double Value)
{
    return CDoubleToShortestChars(lpFirst, lpLast, Value);
}

std::from_chars_result CharsToDouble(const char *lpFirst, const char *lpLast, double &Value)
{
    return CCharsToDouble(lpFirst, lpLast, Value);
}

#endif
