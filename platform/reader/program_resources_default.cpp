// program_resources_default.cpp: the empty resource image of a program built without win16_add_resources().
//
// The definitions are weak, so the ones generated from a program's .res take
// their place. They live apart from the reader on purpose: a compiler may
// fold a weak constant into code of its own translation unit, and the reader
// would then never see the real size.
#include <cstddef>
#include <cstdint>

extern "C" {
__attribute__((weak)) extern const std::uint8_t win16_resource_image[1] = {0};
__attribute__((weak)) extern const std::size_t win16_resource_image_size = 0;
}
