// command_line.cpp: the answers to --help (-h) and --version, and the refusal of any other argument.
#include "command_line.h"

#include "printable.h"

#include <cerrno>
#include <cstring>

namespace win16 {

namespace {

enum class Request { Help, Version };

std::optional<Request> RequestOf(const char *lpArgument)
{
    if (std::strcmp(lpArgument, "--help") == 0 || std::strcmp(lpArgument, "-h") == 0)
        return Request::Help;
    if (std::strcmp(lpArgument, "--version") == 0)
        return Request::Version;
    return std::nullopt;
}

int Refuse(const char *lpCommand, const char *lpArgument, std::FILE *Err, bool bOption)
{
    std::fprintf(Err, "%s: %s '%s'\n", lpCommand, bOption ? "unrecognized option" : "unexpected argument",
                 Printable(lpArgument).c_str());
    std::fprintf(Err, "Try '%s --help'.\n", lpCommand);
    return 2;
}

void WriteHelp(const char *lpCommand, const ProgramIdentity &Identity, std::FILE *Out)
{
    std::fprintf(Out, "Usage: %s [-h | --help | --version]\n", lpCommand);
    if (!Identity.Description.empty())
        std::fprintf(Out, "%s: %s.\n", Identity.Name.empty() ? lpCommand : Identity.Name.c_str(),
                     Identity.Description.c_str());
    std::fprintf(Out, "\n"
                      "Opens in a window when a graphical display can be opened (DISPLAY or\n"
                      "WAYLAND_DISPLAY), and otherwise runs in the terminal it was started from.\n"
                      "\n"
                      "  -h, --help     show this help and exit\n"
                      "      --version  show the version and exit\n");
}

void WriteVersion(const char *lpCommand, const ProgramIdentity &Identity, std::FILE *Out)
{
    const char *lpName = Identity.Command.empty() ? lpCommand : Identity.Command.c_str();
    if (Identity.Version.empty())
        std::fprintf(Out, "%s\n", lpName);
    else
        std::fprintf(Out, "%s %s\n", lpName, Identity.Version.c_str());
}

/* A full disk or a closed pipe is an error, not a silent success. */
int Flushed(const char *lpCommand, std::FILE *Out, std::FILE *Err)
{
    if (std::fflush(Out) == 0 && !std::ferror(Out))
        return 0;
    std::fprintf(Err, "%s: write error: %s\n", lpCommand, std::strerror(errno));
    return 1;
}

} // namespace

const char *CommandName(const char *lpPath)
{
    const char *lpSlash = std::strrchr(lpPath, '/');
    return lpSlash ? lpSlash + 1 : lpPath;
}

std::optional<int> AnswerCommandLine(int argc, char **argv, const ProgramIdentity &Identity, std::FILE *Out,
                                     std::FILE *Err)
{
    const std::string Command = Printable(argc > 0 ? CommandName(argv[0]) : "program");
    const char *lpCommand = Command.c_str();
    std::optional<Request> First;
    for (int i = 1; i < argc; ++i) {
        /* "--" ends the options; the program takes no other arguments. */
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 1 < argc)
                return Refuse(lpCommand, argv[i + 1], Err, false);
            break;
        }
        const auto Asked = RequestOf(argv[i]);
        if (!Asked)
            return Refuse(lpCommand, argv[i], Err, argv[i][0] == '-' && argv[i][1] != '\0');
        if (!First)
            First = Asked;
    }
    if (!First)
        return std::nullopt;
    if (*First == Request::Help)
        WriteHelp(lpCommand, Identity, Out);
    else
        WriteVersion(lpCommand, Identity, Out);
    return Flushed(lpCommand, Out, Err);
}

} // namespace win16
