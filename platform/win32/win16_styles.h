/* win16_styles.h, Windows build: the resource script's style bits and version constants are Windows' own. */
#ifndef VELMORA_WIN32_WIN16_STYLES_H
#define VELMORA_WIN32_WIN16_STYLES_H

#include <winresrc.h>

#endif
