// tty_shared.h: small helpers the terminal backend's units share: cell arithmetic and box characters.
#ifndef WIN16_TTY_SHARED_H
#define WIN16_TTY_SHARED_H

#include "backend.h"
#include "tty_terminal.h"

namespace win16 {

/* Division rounding down, for units that may lie left of or above 0. */
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

inline bool Contains(const Rect &R, int Row, int Col)
{
    return Col >= R.X && Col < R.X + R.Width && Row >= R.Y && Row < R.Y + R.Height;
}

struct BoxChars {
    char32_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical, TeeLeft, TeeRight;
};
inline constexpr BoxChars SINGLE = {U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u2500', U'\u2502', U'\u251C', U'\u2524'};
inline constexpr BoxChars DOUBLE = {U'\u2554', U'\u2557', U'\u255A', U'\u255D', U'\u2550', U'\u2551', U'\u255F', U'\u2562'};

} // namespace win16

#endif
