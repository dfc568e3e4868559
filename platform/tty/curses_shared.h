// curses_shared.h: what the real terminal's two units share: how long an Escape waits, and terminfo's strings.
#ifndef WIN16_CURSES_SHARED_H
#define WIN16_CURSES_SHARED_H

#include <string>

namespace win16 {

/* How long an Escape waits for the rest of a key's sequence, in ms: long
   enough for Alt+key over SSH, short enough not to be felt. */
inline constexpr int ESCAPE_DELAY_MS = 25;

/* A terminfo string without its padding ($<5>), or empty. */
std::string Capability(const char *lpName);

} // namespace win16

#endif
