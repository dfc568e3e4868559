// program_identity.cpp: the program's identity from the first string table of its version resource.
#include "program_identity.h"

#include "resource_reader.h"

#include <map>

namespace win16 {

namespace {

std::string ValueOf(const std::map<std::string, std::string> &Strings, const char *lpKey)
{
    auto Found = Strings.find(lpKey);
    return Found == Strings.end() ? std::string() : Found->second;
}

} // namespace

ProgramIdentity ReadProgramIdentity(std::span<const std::uint8_t> Resources)
{
    ProgramIdentity Identity;
    const auto Image = ResourceImage::Parse(Resources);
    // A malformed image ends like one without version strings: every field stays empty and no
    // error is reported.
    if (!Image)
        return Identity;
    // The index only views Resources, so those bytes must stay valid until the strings are copied
    // into the map.
    const auto Strings = ParseVersionStrings(Image->Find(RES_TYPE_VERSION, VERSION_RESOURCE_ORDINAL));
    if (!Strings)
        return Identity;
    Identity.Command = ValueOf(*Strings, "InternalName");
    Identity.Name = ValueOf(*Strings, "ProductName");
    Identity.Version = ValueOf(*Strings, "ProductVersion");
    Identity.Description = ValueOf(*Strings, "FileDescription");
    // This key is not among the standard VERSIONINFO string names, so the program's resource
    // script must add it.
    Identity.ApplicationId = ValueOf(*Strings, "ApplicationId");
    return Identity;
}

} // namespace win16
