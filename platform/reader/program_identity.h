// program_identity.h: who the program says it is, read from the strings of its version resource: its command, name, version, description and desktop id.
#ifndef WIN16_PROGRAM_IDENTITY_H
#define WIN16_PROGRAM_IDENTITY_H

#include <cstdint>
#include <span>
#include <string>

namespace win16 {

/* A field is empty when the version resource does not give it. */
struct ProgramIdentity {
    std::string Command;       /* InternalName: "velmora" */
    std::string Name;          /* ProductName: "Velmora" */
    std::string Version;       /* ProductVersion: "1.0.0" */
    std::string Description;   /* FileDescription */
    std::string ApplicationId; /* the desktop's id: "org.velmora.Velmora" */
};

ProgramIdentity ReadProgramIdentity(std::span<const std::uint8_t> Resources);

} // namespace win16

#endif
