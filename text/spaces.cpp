#include "text/spaces.h"

namespace tovmira {
namespace {

bool is_lead(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
}

// Width of the character at `offset`: 2 for a double-byte one, 1 otherwise, 0 for a lone lead
// byte at the very end, which ends every scan.
std::size_t width_at(TextView text, std::size_t offset) {
    if (!is_lead(text[offset])) return 1;
    return offset + 1 < text.size() ? 2 : 0;
}

bool is_space(TextView text, std::size_t offset, std::size_t width) {
    if (width == 1) return text[offset] == ' ';
    return width == 2 && text[offset] == '\xA1' && text[offset + 1] == '\xA1';
}

}  // namespace

TextView trimmed_view(TextView text) {
    // Leading spaces, stepping over characters from the front.
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t width = width_at(text, begin);
        if (!is_space(text, begin, width)) break;
        begin += width;
    }
    // The end, found from the back so that a long piece is not walked twice. The byte after a
    // byte below 0x80 always starts a character, so only the run of bytes of 0x80 or above
    // before a place decides, by its parity, where the characters there lie.
    auto lead_run_start = [&](std::size_t end) {  // first byte of the lead run ending at end
        while (end > begin && is_lead(text[end - 1])) --end;
        return end;
    };
    std::size_t end = text.size();
    // A lone lead byte at the very end is a malformed tail and is dropped.
    if (end > begin && (end - lead_run_start(end)) % 2 == 1) --end;
    // `end` is a character boundary; step back over whole space characters.
    while (end > begin) {
        std::size_t width = 1;
        if (is_lead(text[end - 1])) {
            width = 2;  // a byte of 0x80 or above before a boundary ends a double-byte character
        } else if (end - 1 > begin && is_lead(text[end - 2]) &&
                   (end - 1 - lead_run_start(end - 1)) % 2 == 1) {
            width = 2;  // a lead byte takes the byte below 0x80 after it as its second
        }
        if (!is_space(text, end - width, width)) break;
        end -= width;
    }
    if (end <= begin) return {};
    return text.substr(begin, end - begin);
}

Text trim_spaces(TextView text) {
    return Text(trimmed_view(text));
}

Text remove_spaces(TextView text) {
    Text kept;
    kept.reserve(text.size());
    std::size_t offset = 0;
    std::size_t run_start = 0;  // start of the characters not yet copied
    while (offset < text.size()) {
        std::size_t width = width_at(text, offset);
        if (width == 0) break;
        if (is_space(text, offset, width)) {
            kept.append(text.substr(run_start, offset - run_start));
            run_start = offset + width;
        }
        offset += width;
    }
    kept.append(text.substr(run_start, offset - run_start));
    return kept;
}

}  // namespace tovmira
