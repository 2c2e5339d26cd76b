// memmem, the byte-string search that glibc offers and the Windows C runtime lacks; forced into
// find.cpp by the Windows build. memmem(text, n, sought, m) is the first place of sought or null.
#pragma once

#include <cstddef>

extern "C" void* memmem(const void* text, std::size_t text_size, const void* sought,
                        std::size_t sought_size);
