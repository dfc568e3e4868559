// page_protocol.cpp: the program's enums as the tables of names and numbers the page's script works with.
#include "page_protocol.h"

#include "web_page.h"

#include <utility>
#include <vector>

namespace win16 {

namespace {

using Table = std::vector<std::pair<const char *, int>>;

Table EventTable()
{
#define WIN16_PAGE_EVENT_ROW(Name) {#Name, static_cast<int>(PageEvent::Kind::Name)},
    return {WIN16_PAGE_EVENT_KINDS(WIN16_PAGE_EVENT_ROW)};
#undef WIN16_PAGE_EVENT_ROW
}

Table PartTable()
{
    return {{"LineUp", static_cast<int>(ScrollPart::LineUp)},     {"LineDown", static_cast<int>(ScrollPart::LineDown)},
            {"PageUp", static_cast<int>(ScrollPart::PageUp)},     {"PageDown", static_cast<int>(ScrollPart::PageDown)},
            {"Thumb", static_cast<int>(ScrollPart::Thumb)}};
}

/* The kinds of control the page draws, numbered from 1; 0 for any other. */
constexpr std::pair<const char *, ControlKind> CONTROL_KINDS[] = {
    {"Edit", ControlKind::Edit},
    {"Button", ControlKind::Button},
    {"Static", ControlKind::Static},
    {"Icon", ControlKind::StaticIcon},
    {"ScrollBar", ControlKind::ScrollBar},
};

Table ControlTable()
{
    Table Rows;
    for (const auto &[lpName, Kind] : CONTROL_KINDS)
        Rows.push_back({lpName, ControlKindNumber(Kind)});
    return Rows;
}

Table ShownTable()
{
    return {{"Hidden", static_cast<int>(Shown::Hidden)}, {"Normal", static_cast<int>(Shown::Normal)},
            {"Minimised", static_cast<int>(Shown::Minimised)}};
}

Table KeyTable()
{
    return {{"Down", KEY_DOWN}, {"Repeat", KEY_REPEAT}, {"Shift", KEY_SHIFT}, {"Control", KEY_CONTROL}, {"Alt", KEY_ALT}};
}

std::string Json(const Table &Rows)
{
    std::string Out = "{";
    for (const auto &[lpName, nValue] : Rows)
        Out += (Out.size() > 1 ? ",\"" : "\"") + std::string(lpName) + "\":" + std::to_string(nValue);
    return Out + "}";
}

} // namespace

int ControlKindNumber(ControlKind Kind)
{
    int nNumber = 1;
    for (const auto &[lpName, Drawn] : CONTROL_KINDS) {
        if (Drawn == Kind)
            return nNumber;
        ++nNumber;
    }
    return 0;
}

std::string PageProtocol()
{
    return "{\"EVENT\":" + Json(EventTable()) + ",\"PART\":" + Json(PartTable()) + ",\"CONTROL\":" + Json(ControlTable()) +
           ",\"SHOWN\":" + Json(ShownTable()) + ",\"KEY\":" + Json(KeyTable()) + "}";
}

} // namespace win16
