// tty_canvas.h: the terminal's screen as a grid of character cells with their looks, drawn in memory and shown by a Terminal.
//
// The terminal backend draws every dialog, menu and message box into a
// Canvas; a Terminal (ncurses, or a test's own) shows it. A cell's look is
// named by what it is (a field, a focused button...), and the terminal
// decides how that looks: attributes, colours, or both. Every cell is one
// column wide: the program's text is Windows-1252, which has no wide
// characters.
#ifndef WIN16_TTY_CANVAS_H
#define WIN16_TTY_CANVAS_H

#include "utf8.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

enum class CellStyle : std::uint8_t {
    Normal,
    Frame,
    Caption,       /* the title of a dialog that does not have the input */
    ActiveCaption, /* the title of the dialog that has it */
    MenuSelected,  /* an open menu title or the highlighted item */
    MenuDisabled,
    Field,     /* the cells of a bordered edit field */
    Selection, /* selected text in a field */
    Button,
    FocusedButton,
    Pressed, /* a button or arrow held down with the mouse */
    Arrow,
    Disabled,
    Picture, /* an icon's cell, in the colours the cell carries */
    Notice,  /* the terminal-too-small message */
};

/* Colours of a Picture cell: the eight basic terminal colours. */
enum : std::uint8_t { COLOUR_NONE = 0xFF };

struct Cell {
    char32_t Ch = U' ';
    CellStyle Style = CellStyle::Normal;
    std::uint8_t Foreground = COLOUR_NONE, Background = COLOUR_NONE;
};

struct CursorPlace {
    int Row = 0, Col = 0;
    bool bVisible = false;
};

class Canvas {
public:
    void Resize(int nRows, int nCols);
    void Clear();
    int Rows() const { return nRows; }
    int Cols() const { return nCols; }

    /* Drawing outside the grid is clipped. */
    void Put(int Row, int Col, char32_t Ch, CellStyle Style);
    void Write(int Row, int Col, std::u32string_view Text, CellStyle Style);
    void Fill(int Row, int Col, int nCount, char32_t Ch, CellStyle Style);
    /* nullptr outside the grid. */
    Cell *At(int Row, int Col);
    const Cell *At(int Row, int Col) const;

    /* One row as UTF-8, and the whole grid with trailing blanks dropped
       from each row, as a person reading the screen would copy it. */
    std::string RowText(int Row) const;
    std::string Text() const;

    CursorPlace Cursor;

private:
    int nRows = 0, nCols = 0;
    std::vector<Cell> Cells;
};

/* Lines of at most nWidth cells from the text's own lines, broken between
   words where possible when bWrap is set, else left whole. */
std::vector<std::u32string> WrapText(std::u32string_view Text, int nWidth, bool bWrap);

} // namespace win16

#endif
