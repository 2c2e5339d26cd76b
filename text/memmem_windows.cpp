#include "text/memmem_windows.h"

#include <vector>

// Knuth-Morris-Pratt: linear in the text and the sought bytes together whatever they hold,
// as glibc's memmem is.
extern "C" void* memmem(const void* text, std::size_t text_size, const void* sought,
                        std::size_t sought_size) {
    const unsigned char* haystack = static_cast<const unsigned char*>(text);
    const unsigned char* needle = static_cast<const unsigned char*>(sought);
    if (sought_size == 0) return const_cast<void*>(text);
    if (sought_size > text_size) return nullptr;
    // border[i]: the length of the longest proper border of needle[0, i].
    std::vector<std::size_t> border(sought_size, 0);
    for (std::size_t i = 1, k = 0; i < sought_size; ++i) {
        while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
        if (needle[i] == needle[k]) ++k;
        border[i] = k;
    }
    for (std::size_t i = 0, k = 0; i < text_size; ++i) {
        while (k > 0 && haystack[i] != needle[k]) k = border[k - 1];
        if (haystack[i] == needle[k]) ++k;
        if (k == sought_size) return const_cast<unsigned char*>(haystack + i + 1 - sought_size);
    }
    return nullptr;
}
