# toolchain-i686.cmake: builds Velmora for 32-bit Windows with Debian's mingw-w64.
set(VELMORA_MINGW_TRIPLET i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
