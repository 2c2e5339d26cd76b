#include "http/charset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "text/ascii.h"
#include "text/codepage.h"

// Decoding body bytes from a declared character set through iconv.
namespace tovmira {
namespace {

// Names whose meaning on the desktop differs from iconv's reading of the same name.
struct CharsetAlias {
    TextView name;
    const char* iconv_name;
};
constexpr std::array<CharsetAlias, 8> kAliases = {{
    {"unicode", "UTF-16LE"},
    {"utf-16", "UTF-16LE"},
    {"unicodeFFFE", "UTF-16BE"},
    {"gb2312", "CP936"},
    {"gbk", "CP936"},
    {"x-gbk", "CP936"},
    {"big5", "CP950"},
    {"ks_c_5601-1987", "CP949"},
}};

Text iconv_name_of(TextView charset) {
    for (const CharsetAlias& alias : kAliases) {
        if (equal_ignoring_ascii_case(charset, alias.name)) return alias.iconv_name;
    }
    return Text(charset);
}

// Collects UTF-16LE output a buffer at a time and turns it into GBK, so that a large body never
// exists as a whole in UTF-16 as well. A high surrogate at a buffer's end waits for its partner.
class GbkSink {
  public:
    explicit GbkSink(std::size_t expected) : expected_(expected) {}

    // Takes the UTF-16LE bytes of [begin, end); false once a zero character ended the text.
    bool take(const std::uint8_t* begin, const std::uint8_t* end) {
        if (first_) text_.reserve(expected_);  // once the character set is known
        pending_.insert(pending_.end(), begin, end);
        std::size_t usable = pending_.size() & ~std::size_t{1};
        for (std::size_t i = 0; i < usable; i += 2) {
            if (pending_[i] == 0 && pending_[i + 1] == 0) {
                convert(i);
                ended_ = true;
                return false;
            }
        }
        if (usable >= 2) {
            const std::uint8_t high = pending_[usable - 1];
            if (high >= 0xD8 && high <= 0xDB) usable -= 2;
        }
        convert(usable);
        return true;
    }

    Text finish() {
        if (!ended_) convert(pending_.size() & ~std::size_t{1});
        return std::move(text_);
    }

  private:
    void convert(std::size_t bytes) {
        std::size_t start = 0;
        if (first_ && bytes >= 2) {
            first_ = false;
            // A byte-order mark opens the text only as a signature, not as a character.
            if (pending_[0] == 0xFF && pending_[1] == 0xFE) start = 2;
        }
        if (bytes > start) {
            text_ +=
                wide_to_ansi(std::span<const std::uint8_t>(pending_.data() + start, bytes - start));
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(bytes));
    }

    std::size_t expected_;
    Text text_;
    std::vector<std::uint8_t> pending_;
    bool first_ = true;
    bool ended_ = false;
};

}  // namespace

std::optional<Text> decode_charset(ByteView bytes, TextView charset) {
    if (charset.empty()) return std::nullopt;
    GbkSink sink(bytes.size());
    const bool known = decode_to_utf16(
        bytes, iconv_name_of(charset).c_str(), [&sink](std::span<const std::uint8_t> piece) {
            return sink.take(piece.data(), piece.data() + piece.size());
        });
    if (!known) return std::nullopt;
    return sink.finish();
}

}  // namespace tovmira
