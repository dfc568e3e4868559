// labels.cpp: '&' marks, choosing letters, menu separators.
#include "labels.h"

#include "utf8.h"

namespace win16 {

std::u32string WithoutMnemonics(std::u32string_view Text)
{
    std::u32string Shown;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == U'&' && i + 1 < Text.size())
            ++i;
        Shown += Text[i];
    }
    return Shown;
}

std::string WithoutMnemonics(std::string_view Utf8) { return EncodeUtf8(WithoutMnemonics(DecodeUtf8(Utf8))); }

char32_t ChoosingLetter(std::string_view Utf8)
{
    const std::u32string Text = DecodeUtf8(Utf8);
    char32_t Letter = 0;
    for (size_t i = 0; i + 1 < Text.size(); ++i)
        if (Text[i] == U'&') {
            if (Text[i + 1] != U'&') {
                Letter = Text[i + 1];
                break;
            }
            ++i;
        }
    if (!Letter) {
        const std::u32string Shown = WithoutMnemonics(std::u32string_view(Text));
        Letter = Shown.empty() ? 0 : Shown[0];
    }
    return Letter >= U'a' && Letter <= U'z' ? Letter - U'a' + U'A' : Letter;
}

std::string WithChoosingLetterMarked(std::string_view Utf8)
{
    const std::u32string Text = DecodeUtf8(Utf8);
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != U'&')
            continue;
        if (Text[i + 1] != U'&')
            return std::string(Utf8);
        ++i;
    }
    return Text.empty() ? std::string() : "&" + std::string(Utf8);
}

bool IsMenuSeparator(const MenuItemTemplate &Item)
{
    return (Item.Flags & MENU_FLAG_SEPARATOR) || (Item.Text.empty() && Item.Id == 0 && !(Item.Flags & MENU_FLAG_POPUP));
}

bool IsMenuChoosable(const MenuItemTemplate &Item)
{
    return !IsMenuSeparator(Item) && !(Item.Flags & (MENU_FLAG_GRAYED | MENU_FLAG_DISABLED));
}

} // namespace win16
