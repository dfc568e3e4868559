# toolchain-x86_64.cmake: builds Velmora for 64-bit Windows with Debian's mingw-w64.
set(VELMORA_MINGW_TRIPLET x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
