// scrolling.cpp: scroll bars as the dialog sees them: the codes each part sends, a held part's repeats, and the step's announcement.
#include "layer.h"

#include <algorithm>

namespace win16 {

namespace {

/* A held arrow or track repeats like a Windows one: after a pause, then quickly. */
constexpr std::int64_t FIRST_REPEAT_MS = 350;
constexpr std::int64_t NEXT_REPEAT_MS = 50;

/* The part the mouse holds down: one mouse, one hold. */
struct Hold {
    HWND hBar = 0;
    ScrollPart Part = ScrollPart::None;
    bool bPointerOver = true;
    int nThumbPosition = 0;
    std::int64_t nDueMs = 0;
};

Hold &ArrowHeld()
{
    static Hold *lpHeld = new Hold;
    return *lpHeld;
}

int CodeOf(ScrollPart Part)
{
    switch (Part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

bool Repeats(const Hold &H) { return H.hBar && CodeOf(H.Part) >= 0; }

/* A hold goes on while its bar is shown (with its dialog) and takes action:
   hidden, disabled, or under a modal dialog, it has lost the mouse. */
bool CanKeepHolding(HWND hBar) { return IsWindowVisible(hBar) && TakesAction(hBar); }

/* Sends a scroll message to the bar's dialog. */
void SendScroll(HWND hBar, int nCode, int nPosition)
{
    WindowObject *lpBar = FindWindow(hBar);
    if (!lpBar || !lpBar->Parent)
        return;
    /* The end of a scroll is told even then: it says the bar let go. */
    if (nCode != SB_ENDSCROLL && !TakesAction(hBar))
        return;
    const HWND hDlg = lpBar->Parent;
    const HWND hBuddy = lpBar->BuddyId ? GetDlgItem(hDlg, lpBar->BuddyId) : 0;
    Backend *lpBackend = CurrentBackend();
    const std::string Before = hBuddy && lpBackend ? lpBackend->GetText(hBuddy) : std::string();
    UINT uMsg = (lpBar->Style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendToWindow(hDlg, uMsg, static_cast<WPARAM>(nCode), MAKELPARAM(nPosition, hBar));
    /* The level a step gave its field is announced, unless the field has
       the focus, where it is read anyway. */
    if (hBuddy && IsWindow(hBuddy) && (lpBackend = CurrentBackend()) != nullptr && GetFocus() != hBuddy) {
        std::string After = lpBackend->GetText(hBuddy);
        if (After != Before) {
            while (!After.empty() && After.back() == ' ')
                After.pop_back();
            lpBackend->Announce(hDlg, After);
        }
    }
}

} // namespace

void OnScrollPressed(HWND hBar, ScrollPart Part, int nThumbPosition)
{
    OnScrollHoldLost();
    if (Part == ScrollPart::None || !TakesAction(hBar))
        return;
    ArrowHeld() = Hold{hBar, Part, true, nThumbPosition, ClockMs() + FIRST_REPEAT_MS};
    if (Part != ScrollPart::Thumb)
        SendScroll(hBar, CodeOf(Part), 0);
}

void OnScrollPointerOver(HWND hBar, bool bOver)
{
    if (ArrowHeld().hBar == hBar)
        ArrowHeld().bPointerOver = bOver;
}

void OnThumbMoved(HWND hBar, int nPosition)
{
    Hold &H = ArrowHeld();
    if (H.hBar != hBar || H.Part != ScrollPart::Thumb || H.nThumbPosition == nPosition)
        return;
    H.nThumbPosition = nPosition;
    SendScroll(hBar, SB_THUMBTRACK, nPosition);
}

/* The thumb stays where it was dropped; every scroll ends with SB_ENDSCROLL. */
void OnScrollReleased(HWND hBar)
{
    const Hold Released = ArrowHeld();
    if (Released.hBar != hBar || !hBar)
        return;
    ArrowHeld() = Hold();
    if (Released.Part == ScrollPart::Thumb)
        SendScroll(hBar, SB_THUMBPOSITION, Released.nThumbPosition);
    SendScroll(hBar, SB_ENDSCROLL, 0);
}

/* The part stops being pressed without its own release (a menu or a modal
   dialog took the mouse, the bar went away, the program lost the focus):
   the scroll ends as a Windows scroll bar's does when it loses the mouse. */
void OnScrollHoldLost()
{
    const Hold Lost = ArrowHeld();
    if (!Lost.hBar)
        return;
    ArrowHeld() = Hold();
    SendScroll(Lost.hBar, SB_ENDSCROLL, 0);
}

void OnScrollStep(HWND hBar, bool bUp)
{
    SendScroll(hBar, bUp ? SB_LINEUP : SB_LINEDOWN, 0);
    SendScroll(hBar, SB_ENDSCROLL, 0);
}

int MsUntilScrollRepeat()
{
    const Hold &H = ArrowHeld();
    if (!Repeats(H))
        return -1;
    return static_cast<int>(std::max<std::int64_t>(0, H.nDueMs - ClockMs()));
}

void RunDueScrollRepeat()
{
    Hold &H = ArrowHeld();
    if (!Repeats(H) || H.nDueMs > ClockMs())
        return;
    if (!CanKeepHolding(H.hBar)) {
        OnScrollHoldLost();
        return;
    }
    H.nDueMs = ClockMs() + NEXT_REPEAT_MS;
    /* While the pointer is off the pressed part, the repeat pauses. */
    if (H.bPointerOver)
        SendScroll(H.hBar, CodeOf(H.Part), 0);
}

void ForgetScrollHold() { ArrowHeld() = Hold(); }

} // namespace win16
