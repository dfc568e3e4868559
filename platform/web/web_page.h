// web_page.h: the page the web backend draws in: what the backend asks of it, and the input it reports; the browser's script on the web, a scripted page in tests.
//
// The page holds one element per window and control, placed in layer
// pixels, and shows what it is told: texts, a field's text and selection,
// which windows are shown, enabled or under a modal one, the focus, the
// open menu and message boxes. It decides nothing: every key, text typed
// or pasted, click and press it only queues as a PageEvent, and the backend
// takes the events one at a time while the program waits for input.
#ifndef WIN16_WEB_PAGE_H
#define WIN16_WEB_PAGE_H

#include "backend.h"
#include "win16.h"

#include <string>
#include <vector>

namespace win16 {

/* The kinds of input the page reports, in one list: the enum below and
   the names the page's script numbers its events by (page_protocol.h)
   both come from it, so that neither can fall out of step. */
#define WIN16_PAGE_EVENT_KINDS(KIND)                                                                                       \
    KIND(Key)           /* VirtualKey, Flags KEY_..., Text what it types; hWnd where the page's focus was */            \
    KIND(Text)          /* Text typed into field hWnd without keys (an on-screen keyboard, a composition) */          \
    KIND(Edit)          /* field hWnd's text from nFrom to nTo replaced by Text, by the browser itself */             \
    KIND(Paste)         /* Text pasted into field hWnd */                                                             \
    KIND(Cut)           /* field hWnd's selection cut to the clipboard */                                             \
    KIND(Caret)         /* field hWnd's selection moved by the pointer: anchor nFrom, cursor nTo */                   \
    KIND(Focus)         /* the pointer or an assistive tool put the focus on control hWnd */                          \
    KIND(Click)         /* button hWnd clicked */                                                                     \
    KIND(ScrollPress)   /* scroll bar hWnd: Part pressed, the thumb at nThumb */                                      \
    KIND(ScrollThumb)   /* the thumb of hWnd dragged to nThumb */                                                     \
    KIND(ScrollRelease) /* the pressed part of hWnd let go */                                                         \
    KIND(ScrollPointer) /* the pointer left hWnd's pressed part, or came back onto it (bOver) */                      \
    KIND(ScrollLost)    /* the press ended without its release */                                                     \
    KIND(ScrollStep)    /* one step of hWnd by an assistive tool, up when bUp */                                      \
    KIND(Close)         /* dialog hWnd's close box */                                                                 \
    KIND(Restore)       /* minimised dialog hWnd's icon */                                                            \
    KIND(MenuTitle)     /* title nIndex of dialog hWnd's menu bar pressed */                                          \
    KIND(MenuItem)      /* item nIndex of the open pop-up at nLevel pressed (Flags KEY_DOWN) or let go */             \
    KIND(MenuDismiss)   /* a press outside the open menu */                                                           \
    KIND(BoxButton)     /* button nIndex of message box hWnd chosen */                                                \
    KIND(BoxClose)      /* message box hWnd's close box */

/* One input the page saw. Offsets into a field's text count UTF-16 code
   units, as the page's script does; its text comes as the page held it,
   a lone surrogate included, for the edit rules to refuse. */
struct PageEvent {
#define WIN16_PAGE_EVENT_ENUMERATOR(Name) Name,
    enum class Kind { None, WIN16_PAGE_EVENT_KINDS(WIN16_PAGE_EVENT_ENUMERATOR) };
#undef WIN16_PAGE_EVENT_ENUMERATOR
    Kind What = Kind::None;
    HWND hWnd = 0;
    WORD VirtualKey = 0;
    unsigned Flags = 0;
    int nFrom = 0, nTo = 0;
    ScrollPart Part = ScrollPart::None;
    int nThumb = 0; /* 0-100 along the track */
    bool bOver = false, bUp = false;
    int nIndex = 0, nLevel = 0;
    std::u32string Text;
};

enum : unsigned { KEY_DOWN = 1, KEY_REPEAT = 2, KEY_SHIFT = 4, KEY_CONTROL = 8, KEY_ALT = 16 };

/* A dialog as the page frames it. */
struct PageDialog {
    std::string Title;
    int nWidth = 0, nHeight = 0; /* the client area, layer pixels */
    bool bCloseBox = false;
    bool bModal = false;
    HWND Owner = 0;
};

/* A control as the page shows it. */
struct PageControl {
    ControlKind Kind = ControlKind::Other;
    Rect Bounds; /* layer pixels within the client area */
    std::string Text, Name;
    enum Align { Left, Centre, Right } Alignment = Left;
    bool bBorder = false, bReadOnly = false, bVisible = true, bEnabled = true, bDefault = false;
    const IconPicture *Icon = nullptr;
};

struct PageMenuItem {
    int nDepth = 0; /* 0: a title of the bar */
    std::string Text; /* as shown */
    bool bPopup = false, bSeparator = false, bDisabled = false, bChecked = false;
};

struct PageBox {
    std::string Caption, Text;
    MessageMark Mark = MessageMark::None;
    std::vector<std::string> Buttons; /* as shown */
    bool bCloseBox = false;
};

enum class Shown { Hidden, Normal, Minimised };

/* A field's offsets between code points and the page's UTF-16 units. */
inline int Utf16Offset(const std::u32string &Text, int nCodePoints)
{
    int nUnits = 0;
    for (int i = 0; i < nCodePoints && i < static_cast<int>(Text.size()); ++i)
        nUnits += Text[static_cast<size_t>(i)] > 0xFFFF ? 2 : 1;
    return nUnits;
}

inline int CodePointOffset(const std::u32string &Text, int nUnits)
{
    int nAt = 0;
    for (int nSeen = 0; nAt < static_cast<int>(Text.size()) && nSeen < nUnits; ++nAt)
        nSeen += Text[static_cast<size_t>(nAt)] > 0xFFFF ? 2 : 1;
    return nAt;
}

class WebPage {
public:
    virtual ~WebPage() = default;

    /* The dialog font's base units, and a text's width in it, in layer pixels. */
    virtual BaseUnits FontUnits() = 0;
    virtual int TextWidth(const std::string &Utf8) = 0;

    virtual void AddDialog(HWND hDlg, const PageDialog &Dialog) = 0;
    virtual void AddControl(HWND hDlg, HWND hCtl, const PageControl &Control) = 0;
    /* A control, or a dialog with its controls. */
    virtual void Remove(HWND hWnd) = 0;
    /* A dialog's title, a button's or a static's text. */
    virtual void SetText(HWND hWnd, const std::string &Utf8) = 0;
    /* A field's text and selection (anchor and cursor, UTF-16 offsets). */
    virtual void SetField(HWND hEdit, const std::string &Utf8, int nAnchor, int nCursor) = 0;
    virtual void SetShown(HWND hWnd, Shown State) = 0;
    /* A control greyed, or a dialog that takes no input (inert). */
    virtual void SetEnabled(HWND hWnd, bool bEnabled) = 0;
    virtual void Focus(HWND hWnd) = 0;

    virtual void SetMenu(HWND hDlg, const std::vector<PageMenuItem> &Items) = 0;
    /* The open menu: the title, then the item highlighted in each open
       pop-up (-1: none); empty when it is closed. */
    virtual void ShowMenu(HWND hDlg, const std::vector<int> &Path) = 0;

    /* Said once by assistive technology, the focus left where it is. */
    virtual void Announce(const std::string &Utf8) = 0;

    virtual void ShowBox(int nBox, HWND hOwner, const PageBox &Box) = 0;
    virtual void FocusBoxButton(int nBox, int nButton) = 0;
    virtual void RemoveBox(int nBox) = 0;

    /* Returns once input is queued, or after nTimeoutMs (-1: no limit). */
    virtual void Wait(int nTimeoutMs) = 0;
    /* Takes the first queued event; false when there is none. */
    virtual bool NextEvent(PageEvent &Event) = 0;
};

} // namespace win16

#endif
