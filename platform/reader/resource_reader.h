// resource_reader.h: finds resources in a compiled .res image and decodes dialog, menu, icon and version resources; no Qt.
//
// The reader only decodes bytes: it never trusts a size or an offset it has
// not checked against the image, and reports any malformed record as
// "nothing there" (an empty optional or an empty span). What a template
// means on screen (units, fonts, widgets) is left to the dialog layer.
// Strings come out as UTF-8.
#ifndef WIN16_RESOURCE_READER_H
#define WIN16_RESOURCE_READER_H

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win16 {

/* Resource types, as numbered in a .res image. */
enum : std::uint16_t {
    RES_TYPE_ICON = 3,
    RES_TYPE_MENU = 4,
    RES_TYPE_DIALOG = 5,
    RES_TYPE_GROUP_ICON = 14,
    RES_TYPE_VERSION = 16,
};

/* The number of a program's version resource (VS_VERSION_INFO). */
inline constexpr std::uint16_t VERSION_RESOURCE_ORDINAL = 1;

/* The predefined control classes, as numbered in a dialog item template. */
enum : std::uint16_t {
    CLASS_BUTTON = 0x80,
    CLASS_EDIT = 0x81,
    CLASS_STATIC = 0x82,
    CLASS_LISTBOX = 0x83,
    CLASS_SCROLLBAR = 0x84,
    CLASS_COMBOBOX = 0x85,
};

/* A name or a number, as templates give classes, texts, menus and resources.
   Neither (IsOrdinal false, Name empty) stands for "none". */
struct ResourceId {
    bool IsOrdinal = false;
    std::uint16_t Ordinal = 0;
    std::string Name;

    bool IsNone() const { return !IsOrdinal && Name.empty(); }
};

/* An index of the resources in a .res image; the bytes must outlive it. */
class ResourceImage {
public:
    /* Indexes every resource of the image; nullopt when the image is
       malformed (a header or size that runs past its end, and the like). */
    static std::optional<ResourceImage> Parse(std::span<const std::uint8_t> Bytes);

    /* The data of the resource of that type and name, names compared without
       regard to ASCII case; "#123" names the numbered resource 123. Empty
       when there is none. */
    std::span<const std::uint8_t> Find(std::uint16_t Type, const std::string &Name) const;
    std::span<const std::uint8_t> Find(std::uint16_t Type, std::uint16_t Ordinal) const;

    /* The names of the resources of one type, in the order of the image. */
    std::vector<ResourceId> Names(std::uint16_t Type) const;

private:
    struct Entry {
        std::uint16_t Type;
        ResourceId Name;
        std::span<const std::uint8_t> Data;
    };
    std::vector<Entry> Entries;
};

struct DialogItemTemplate {
    std::uint32_t Style = 0, ExStyle = 0;
    std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    std::uint16_t Id = 0;
    /* A predefined class by number (CLASS_EDIT...) or a class name; names of
       the predefined classes ("Edit", "BUTTON"...) are turned into their
       numbers. */
    ResourceId Class;
    /* The text, or a resource by number (an icon of a static item). */
    ResourceId Text;
    std::vector<std::uint8_t> CreationData;
};

struct DialogTemplate {
    std::uint32_t Style = 0, ExStyle = 0;
    std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    ResourceId Menu;
    ResourceId Class;
    std::string Title;
    /* Present only with DS_SETFONT in the style. */
    bool HasFont = false;
    std::uint16_t PointSize = 0;
    std::string FontName;
    std::vector<DialogItemTemplate> Items;
};

/* Decodes a DLGTEMPLATE with its DLGITEMTEMPLATE records (DWORD aligned);
   nullopt when the data is truncated or inconsistent. */
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> Data);

/* Menu item flags kept from the template. */
enum : std::uint16_t {
    MENU_FLAG_GRAYED = 0x0001,
    MENU_FLAG_DISABLED = 0x0002,
    MENU_FLAG_CHECKED = 0x0008,
    MENU_FLAG_POPUP = 0x0010,
    MENU_FLAG_SEPARATOR = 0x0800,
};

struct MenuItemTemplate {
    std::uint16_t Flags = 0; /* as in the template, without the end mark */
    std::uint16_t Id = 0;    /* commands only */
    std::string Text;
    std::vector<MenuItemTemplate> Children; /* pop-ups only */
};

/* Decodes a standard menu template (header, then items with end marks);
   nullopt when it is truncated or inconsistent. */
std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(std::span<const std::uint8_t> Data);

/* An icon as 32-bit pixels, 0xAARRGGBB, top row first; transparent pixels
   have alpha 0. */
struct IconPicture {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};

/* Decodes the icon group of that name and the best of its images for a
   32 x 32 icon (the nearest size, then the most colours); nullopt when the
   group or its image is missing or malformed. */
std::optional<IconPicture> LoadIconGroup(const ResourceImage &Image, const std::string &Name);

/* The strings of a version resource (VERSIONINFO) by key, from its first
   string table: "ProductName", "ProductVersion", "FileDescription" and the
   like, UTF-8. Empty when it has no strings; nullopt when it is truncated or
   inconsistent. */
std::optional<std::map<std::string, std::string>> ParseVersionStrings(std::span<const std::uint8_t> Data);

/* The resource image linked into the running program, empty when the
   program has none (see win16_add_resources in the build). */
std::span<const std::uint8_t> ProgramResources();

} // namespace win16

#endif
