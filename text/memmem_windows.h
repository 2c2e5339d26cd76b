// memmem, the byte-string search that glibc offers and the Windows C runtime lacks; find.cpp
// includes it on Windows. memmem(text, n, sought, m) is the first place of sought or null.
#pragma once

#include <cstddef>

extern "C" void* memmem(const void* text, std::size_t text_size, const void* sought,
                        std::size_t sought_size);
