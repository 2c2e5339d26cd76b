/*
 * Converts between raw byte sets and text, where text always ends at the first zero byte, and
 * builds, cuts, joins and copies byte sets; a count of zero or less gives an empty set.
 * bytes_to_text copies the view that bytes_text_view finds.
 */
#include "text/bytes.h"

#include <algorithm>
#include <cstring>

namespace tovmira {

ByteSet text_to_bytes(TextView text) {
    return ByteSet(text.begin(), text.end());
}

Text bytes_to_text(ByteView bytes) {
    return Text(bytes_text_view(bytes));
}

TextView bytes_text_view(ByteView bytes) {
    // memchr and, in bytes_to_text, a block copy: pages run to megabytes, and a byte-wise copy
    // showed per request.
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // The empty check keeps a possibly null data pointer away from memchr; for bytes 'a','b',0,'c'
    // the view is "ab".
    const void* zero = bytes.empty() ? nullptr : std::memchr(data, 0, bytes.size());
    return TextView(data, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data)
                               : bytes.size());
}

ByteSet blank_bytes(int n) {
    if (n <= 0) return {};
    return ByteSet(static_cast<std::size_t>(n), std::uint8_t{0});
}

ByteSet bytes_left(ByteView bytes, int n) {
    if (n <= 0) return {};
    // Clamped to the length: three bytes with n = 10 give all three.
    std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(n));
    return ByteSet(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

int bytes_length(ByteView bytes) {
    return static_cast<int>(bytes.size());
}

ByteSet bytes_concat(std::initializer_list<ByteView> parts) {
    // Summing the sizes first lets the join reserve once.
    std::size_t total = 0;
    for (ByteView part : parts) total += part.size();
    ByteSet joined;
    joined.reserve(total);
    for (ByteView part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

ByteSet bytes_from_memory(const void* address, int n) {
    if (n <= 0 || address == nullptr) return {};
    const auto* first = static_cast<const std::uint8_t*>(address);
    return ByteSet(first, first + n);
}

}  // namespace tovmira
