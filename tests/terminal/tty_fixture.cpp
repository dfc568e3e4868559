// tty_fixture.cpp: input fed to the scripted terminal, and the drawn screen read.
#include "tty_fixture.h"

void Input(HWND hDlg, const std::vector<win16::TermEvent> &Events)
{
    Term().Feed(Events);
    Pump(hDlg);
}

std::string Row(int nRow) { return TtyDriver().Backend().Draw().RowText(nRow); }

std::string Cells(int nRow, int nCol, int nCount)
{
    std::u32string Line = win16::DecodeUtf8(Row(nRow));
    if (nCol < 0 || static_cast<size_t>(nCol) >= Line.size())
        return std::string();
    return win16::EncodeUtf8(Line.substr(static_cast<size_t>(nCol), static_cast<size_t>(nCount)));
}

win16::CellStyle StyleAt(int nRow, int nCol)
{
    const win16::Cell *lpCell = TtyDriver().Backend().Draw().At(nRow, nCol);
    return lpCell ? lpCell->Style : win16::CellStyle::Normal;
}

std::vector<win16::TermEvent> ClickOn(HWND hWnd, win16::TtyBackend::Part P)
{
    Spot At = Where(hWnd, P);
    return Click(At.Row, At.Col);
}
