# Win16EmbedResources.cmake: writes a compiled .res image as a C++ source defining the program's resource symbols (cmake -P).
#
#   cmake -DINPUT=<file.res> -DOUTPUT=<file.cpp> -P Win16EmbedResources.cmake
#
# Run by win16_add_resources(); the symbols replace the empty weak defaults in
# program_resources_default.cpp.
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "Win16EmbedResources.cmake needs -DINPUT=<file.res> and -DOUTPUT=<file.cpp>")
endif()

file(READ "${INPUT}" Hex HEX)
string(LENGTH "${Hex}" HexLength)
math(EXPR Size "${HexLength} / 2")
if(Size EQUAL 0)
  set(Bytes "0x00,")
else()
  # Sixteen bytes a line, each as 0xNN (CMake's regular expressions have no {n}).
  string(REPEAT "[0-9a-f]" 32 SixteenBytes)
  string(REGEX REPLACE "(${SixteenBytes})" "\\1\n" Hex "${Hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
endif()

get_filename_component(InputName "${INPUT}" NAME)
get_filename_component(OutputName "${OUTPUT}" NAME)
file(WRITE "${OUTPUT}" "// ${OutputName}: the compiled resource image ${InputName}, written by the build; do not edit.
#include <cstddef>
#include <cstdint>

extern \"C\" {
alignas(4) extern const std::uint8_t win16_resource_image[] = {
${Bytes}
};
extern const std::size_t win16_resource_image_size = ${Size};
}
")
