// tty_canvas.cpp: the in-memory screen the terminal backend draws into, and UTF-8 to and from its cells.
#include "tty_canvas.h"

namespace win16 {

void Canvas::Resize(int nNewRows, int nNewCols)
{
    nRows = nNewRows > 0 ? nNewRows : 0;
    nCols = nNewCols > 0 ? nNewCols : 0;
    Cells.assign(static_cast<size_t>(nRows) * static_cast<size_t>(nCols), Cell());
    Cursor = CursorPlace();
}

void Canvas::Clear()
{
    Cells.assign(Cells.size(), Cell());
    Cursor = CursorPlace();
}

Cell *Canvas::At(int Row, int Col)
{
    if (Row < 0 || Col < 0 || Row >= nRows || Col >= nCols)
        return nullptr;
    return &Cells[static_cast<size_t>(Row) * static_cast<size_t>(nCols) + static_cast<size_t>(Col)];
}

const Cell *Canvas::At(int Row, int Col) const { return const_cast<Canvas *>(this)->At(Row, Col); }

void Canvas::Put(int Row, int Col, char32_t Ch, CellStyle Style)
{
    if (Cell *lpCell = At(Row, Col))
        *lpCell = Cell{Ch, Style};
}

void Canvas::Write(int Row, int Col, std::u32string_view Text, CellStyle Style)
{
    for (size_t i = 0; i < Text.size(); ++i)
        Put(Row, Col + static_cast<int>(i), Text[i], Style);
}

void Canvas::Fill(int Row, int Col, int nCount, char32_t Ch, CellStyle Style)
{
    for (int i = 0; i < nCount; ++i)
        Put(Row, Col + i, Ch, Style);
}

std::string Canvas::RowText(int Row) const
{
    std::u32string Line;
    for (int Col = 0; Col < nCols; ++Col)
        Line += At(Row, Col)->Ch;
    return EncodeUtf8(Line);
}

std::string Canvas::Text() const
{
    std::string All;
    for (int Row = 0; Row < nRows; ++Row) {
        std::string Line = RowText(Row);
        Line.erase(Line.find_last_not_of(' ') + 1);
        All += Line;
        All += '\n';
    }
    return All;
}

std::vector<std::u32string> WrapText(std::u32string_view Text, int nWidth, bool bWrap)
{
    std::vector<std::u32string> Lines;
    size_t nWidthCells = static_cast<size_t>(nWidth > 1 ? nWidth : 1);
    size_t nStart = 0;
    while (nStart <= Text.size()) {
        size_t nEnd = Text.find(U'\n', nStart);
        std::u32string_view Paragraph = Text.substr(nStart, nEnd == std::u32string_view::npos ? std::u32string_view::npos : nEnd - nStart);
        while (bWrap && Paragraph.size() > nWidthCells) {
            size_t nBreak = Paragraph.substr(0, nWidthCells + 1).find_last_of(U' ');
            if (nBreak == std::u32string_view::npos || nBreak == 0)
                nBreak = nWidthCells;
            Lines.emplace_back(Paragraph.substr(0, nBreak));
            Paragraph.remove_prefix(nBreak);
            while (!Paragraph.empty() && Paragraph.front() == U' ')
                Paragraph.remove_prefix(1);
        }
        Lines.emplace_back(Paragraph);
        if (nEnd == std::u32string_view::npos)
            break;
        nStart = nEnd + 1;
    }
    return Lines;
}

} // namespace win16
