// recorded_messages.cpp: the recording dialog procedure and the views of what it has seen.
#include "recorded_messages.h"

std::vector<Received> Log;
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> Answer;

INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Log.push_back({hDlg, uMsg, wParam, lParam});
    if (Answer)
        return Answer(hDlg, uMsg, wParam, lParam);
    return uMsg == WM_INITDIALOG;
}

std::vector<Received> Sent(UINT uMsg)
{
    std::vector<Received> Result;
    for (const Received &R : Log)
        if (R.uMsg == uMsg)
            Result.push_back(R);
    return Result;
}

std::vector<Received> Commands(WORD wCode)
{
    std::vector<Received> Result;
    for (const Received &R : Sent(WM_COMMAND))
        if (GET_WM_COMMAND_CMD(R.wParam, R.lParam) == wCode)
            Result.push_back(R);
    return Result;
}
