// command_line.h: what a program answers on its command line before any window or terminal opens: --help (-h), --version, and one refusal for anything else.
//
// The program's name, version and description come from its version
// resource, so the layer says nothing of any program of its own accord. No
// argument ever reaches a toolkit; WinMain still gets an empty command line.
#ifndef WIN16_COMMAND_LINE_H
#define WIN16_COMMAND_LINE_H

#include "program_identity.h"

#include <cstdio>
#include <optional>

namespace win16 {

/* The last part of a program's path, as its messages name it. */
const char *CommandName(const char *lpPath);

/* Checks every argument first: any that is not -h, --help or --version (or a
   final "--", which ends the options) gets one line naming it and a hint on
   Err, and status 2. Otherwise the first of them is answered on Out with
   status 0 (1 when Out cannot be written). Nullopt when there is nothing to
   answer: the program then runs. */
std::optional<int> AnswerCommandLine(int argc, char **argv, const ProgramIdentity &Identity, std::FILE *Out,
                                     std::FILE *Err);

} // namespace win16

#endif
