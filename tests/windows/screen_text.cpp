/* screen_text.cpp: an edit field's pixels read from the screen, and where it says its characters are drawn. */
#include "screen_text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

/* The field's client area as the screen shows it, row by row. */
struct Capture {
    int nWidth = 0, nHeight = 0;
    std::vector<DWORD> Pixels;
    DWORD At(int x, int y) const { return Pixels[static_cast<size_t>(y) * nWidth + x]; }
};

Capture CaptureClient(HWND hWnd)
{
    Capture C;
    RECT Client;
    GetClientRect(hWnd, &Client);
    POINT Origin{0, 0};
    ClientToScreen(hWnd, &Origin);
    C.nWidth = Client.right;
    C.nHeight = Client.bottom;
    if (C.nWidth <= 0 || C.nHeight <= 0)
        return C;
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    BITMAPINFO Info{};
    Info.bmiHeader = {sizeof(BITMAPINFOHEADER), C.nWidth, -C.nHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *lpBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(hMemory, &Info, DIB_RGB_COLORS, &lpBits, nullptr, 0);
    HGDIOBJ hPrevious = SelectObject(hMemory, hBitmap);
    BitBlt(hMemory, 0, 0, C.nWidth, C.nHeight, hScreen, Origin.x, Origin.y, SRCCOPY);
    GdiFlush();
    const DWORD *lpPixels = static_cast<const DWORD *>(lpBits);
    C.Pixels.assign(lpPixels, lpPixels + static_cast<size_t>(C.nWidth) * C.nHeight);
    SelectObject(hMemory, hPrevious);
    DeleteObject(hBitmap);
    DeleteDC(hMemory);
    ReleaseDC(nullptr, hScreen);
    return C;
}

int Brightness(DWORD Pixel) { return ((Pixel >> 16 & 0xFF) * 3 + (Pixel >> 8 & 0xFF) * 6 + (Pixel & 0xFF)) / 10; }

/* A run of columns with ink in them, and the rows its ink spans. */
struct Mark {
    int nTop, nBottom;
};

} // namespace

bool ShowsEllipsisAtEnd(HWND hEdit)
{
    const Capture C = CaptureClient(hEdit);
    RECT Text{};
    SendMessageA(hEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&Text));
    std::map<DWORD, int> Counts;
    for (DWORD Pixel : C.Pixels)
        ++Counts[Pixel];
    if (Counts.empty())
        return false;
    DWORD Background = Counts.begin()->first;
    for (const auto &[Pixel, nCount] : Counts)
        if (nCount > Counts[Background])
            Background = Pixel;
    /* Ink: clearly darker or lighter than the background, anti-aliasing's
       faint edges left out. */
    auto IsInk = [&](int x, int y) { return std::abs(Brightness(C.At(x, y)) - Brightness(Background)) > 96; };
    std::vector<Mark> Marks;
    bool bInMark = false;
    int nLineTop = C.nHeight, nLineBottom = -1;
    for (int x = std::max(0L, Text.left); x < std::min<LONG>(C.nWidth, Text.right); ++x) {
        int nTop = C.nHeight, nBottom = -1;
        for (int y = 0; y < C.nHeight; ++y)
            if (IsInk(x, y)) {
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
        if (nBottom < 0) {
            bInMark = false;
            continue;
        }
        if (!bInMark)
            Marks.push_back(Mark{nTop, nBottom});
        Marks.back().nTop = std::min(Marks.back().nTop, nTop);
        Marks.back().nBottom = std::max(Marks.back().nBottom, nBottom);
        nLineTop = std::min(nLineTop, nTop);
        nLineBottom = std::max(nLineBottom, nBottom);
        bInMark = true;
    }
    if (Marks.size() < 3)
        return false;
    /* A dot keeps to the lowest third of the line's ink. */
    const int nFoot = nLineBottom - (nLineBottom - nLineTop) / 3;
    for (size_t i = Marks.size() - 3; i < Marks.size(); ++i)
        if (Marks[i].nTop < nFoot)
            return false;
    return true;
}

namespace {

/* Where the field draws its first character and where its last ends (the
   right edge estimated from the step between the last two characters), in
   its client area; false for a text of fewer than two characters. */
bool TextSpan(HWND hEdit, int &nFirst, int &nEnd, RECT &Text)
{
    /* WM_GETTEXTLENGTH crosses processes; GetWindowTextLength would not. */
    const int nLength = static_cast<int>(SendMessageA(hEdit, WM_GETTEXTLENGTH, 0, 0));
    SendMessageA(hEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&Text));
    if (nLength < 2)
        return false;
    auto Left = [&](int nIndex) { return static_cast<short>(LOWORD(SendMessageA(hEdit, EM_POSFROMCHAR, nIndex, 0))); };
    const int nLast = Left(nLength - 1);
    nFirst = Left(0);
    nEnd = nLast + (nLast - Left(nLength - 2));
    return true;
}

} // namespace

bool ShowsWhole(HWND hEdit)
{
    int nFirst = 0, nEnd = 0;
    RECT Text;
    return !TextSpan(hEdit, nFirst, nEnd, Text) || (nFirst >= Text.left && nEnd <= Text.right);
}

bool ShowsEnd(HWND hEdit)
{
    int nFirst = 0, nEnd = 0;
    RECT Text;
    return !TextSpan(hEdit, nFirst, nEnd, Text) || (nEnd > Text.left && nEnd <= Text.right);
}
