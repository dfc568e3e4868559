// ansi.h: text between the program's code page (Windows-1252) and the UTF-8 that backends and resources use.
#ifndef WIN16_ANSI_H
#define WIN16_ANSI_H

#include <string>

namespace win16 {

/* A character the code page lacks becomes '?'. */
std::string AnsiToUtf8(const char *lpText);
std::string Utf8ToAnsi(const std::string &Utf8);

} // namespace win16

#endif
