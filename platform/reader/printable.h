// printable.h: text from outside the program (an argument, an environment variable, a path) made safe to quote in a message on the user's terminal.
#ifndef WIN16_PRINTABLE_H
#define WIN16_PRINTABLE_H

#include <string>
#include <string_view>

namespace win16 {

/* Text as a message may show it: printable characters as they are, every
   other byte (controls, escape sequences, C1 controls, ill-formed UTF-8)
   as \xHH and a backslash as \\, so that quoting it can never drive the
   terminal and no two texts look alike. */
std::string Printable(std::string_view Text);

} // namespace win16

#endif
