#include "text/find.h"

#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(_WIN32)
// The Windows C runtime has no memmem: the text library brings its own.
#include "text/memmem_windows.h"
#endif

namespace tovmira {
namespace {

constexpr std::size_t npos = TextView::npos;

bool is_lead(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
}

char fold(char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : byte;
}
bool is_letter(char byte) {
    return fold(byte) >= 'a' && fold(byte) <= 'z';
}

bool equal_folded(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Finds `sought` at the character starts of a scan that steps over double-byte characters from a
// given offset. Candidates come from a fast byte search and are then checked: the byte after any
// byte below 0x80 always starts a character, so only the run of bytes >= 0x80 just before a
// candidate decides, by its parity, whether the candidate is a start. The last start proven is
// remembered, so no byte is walked over twice and the search stays linear.
class Finder {
  public:
    Finder(TextView text, TextView sought, bool ignore_case)
        : text_(text), sought_(sought), ignore_case_(ignore_case) {}

    // Offset of the first match at a character start of the scan from `from`, or npos.
    std::size_t next(std::size_t from) {
        known_start_ = from;
        std::size_t position = from;
        while (true) {
            std::size_t candidate = next_place(position);
            if (candidate == npos) return npos;
            if (starts_character(candidate) && !is_malformed_tail(candidate)) return candidate;
            position = candidate + 1;
        }
    }

  private:
    bool is_malformed_tail(std::size_t offset) const {
        return offset + 1 == text_.size() && is_lead(text_[offset]);
    }

    bool starts_character(std::size_t candidate) {
        std::size_t run_start = candidate;
        while (run_start > known_start_ && is_lead(text_[run_start - 1])) --run_start;
        // run_start is a character start: either the known one or the byte after one below 0x80.
        bool starts = (candidate - run_start) % 2 == 0;
        // When the candidate is not a start, the byte before it is one.
        known_start_ = starts ? candidate : candidate - 1;
        return starts;
    }

    // The next place of `sought` at offset `from` or later, or npos. A long exact sought text
    // goes to glibc's memmem, which skips ahead by a table of byte pairs and stays linear
    // whatever the text; a short one, and any with case ignored, goes to the first-and-last-byte
    // filter, which has almost no set-up cost, so it also wins on the short texts of a row.
    std::size_t next_place(std::size_t from) const {
        if (from > text_.size() || text_.size() - from < sought_.size()) return npos;
        if (ignore_case_ || sought_.size() <= kFilteredSize) return next_filtered(from);
        const void* found =
            memmem(text_.data() + from, text_.size() - from, sought_.data(), sought_.size());
        return found ? static_cast<const char*>(found) - text_.data() : npos;
    }

    // How a byte of `sought` is tested: (byte | fold_bit) == value. A letter gets fold_bit 0x20
    // when case is ignored, which lets exactly its two cases through.
    struct ByteTest {
        unsigned char value;
        unsigned char fold_bit;
        bool passes(char byte) const {
            return (static_cast<unsigned char>(byte) | fold_bit) == value;
        }
    };

    ByteTest test_of(char byte) const {
        if (ignore_case_ && is_letter(byte)) return {static_cast<unsigned char>(fold(byte)), 0x20};
        return {static_cast<unsigned char>(byte), 0};
    }

    // Whether `sought` is at `at`. The first and the last byte have passed their tests already.
    bool matches_at(std::size_t at) const {
        const char* place = text_.data() + at;
        if (!ignore_case_) return std::memcmp(place, sought_.data(), sought_.size()) == 0;
#if defined(__SSE2__)
        // A sought text of up to sixteen bytes is compared in one step wherever sixteen bytes
        // remain to be read, with the byte tests of test_of.
        if (sought_.size() <= 16 && text_.size() - at >= 16) {
            if (!wide_test_) wide_test_ = wide_test();
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place));
            __m128i equal =
                _mm_cmpeq_epi8(_mm_or_si128(bytes, wide_test_->fold_bits), wide_test_->values);
            return (static_cast<unsigned>(_mm_movemask_epi8(equal)) & wide_test_->used) ==
                   wide_test_->used;
        }
#endif
        return equal_folded(place, sought_.data(), sought_.size());
    }

#if defined(__SSE2__)
    // The byte tests of every byte of a short `sought`, side by side; `used` has a bit for each
    // byte it has.
    struct WideTest {
        __m128i values;
        __m128i fold_bits;
        unsigned used;
    };

    WideTest wide_test() const {
        alignas(16) char bytes[16] = {};
        std::memcpy(bytes, sought_.data(), sought_.size());
        const __m128i sought = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
        // Letters are the bytes that OR 0x20 puts in 'a'..'z'; bytes of 0x80 and above are
        // negative here and never are.
        const __m128i lower = _mm_or_si128(sought, _mm_set1_epi8(0x20));
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                              _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), lower));
        const __m128i fold_bits = _mm_and_si128(letters, _mm_set1_epi8(0x20));
        return {_mm_or_si128(sought, fold_bits), fold_bits, (1u << sought_.size()) - 1};
    }
#endif

    // Candidates are the places where the first and the last byte of `sought` both fit; only
    // they are compared whole. Sixteen places are tested at once where SSE2 is there.
    std::size_t next_filtered(std::size_t from) const {
        const ByteTest first = test_of(sought_.front());
        const ByteTest final = test_of(sought_.back());
#if defined(__SSE2__)
        if (text_.size() - sought_.size() - from >= 15) {
            return first.fold_bit == 0 && final.fold_bit == 0
                       ? next_in_blocks<false>(from, first, final)
                       : next_in_blocks<true>(from, first, final);
        }
#endif
        return next_one_by_one(from, first, final);
    }

    // next_filtered one place at a time: for the last places of a short text, and everywhere
    // on processors without SSE2.
    std::size_t next_one_by_one(std::size_t at, ByteTest first, ByteTest final) const {
        const std::size_t last_place = text_.size() - sought_.size();
        const std::size_t span = sought_.size() - 1;
        for (; at <= last_place; ++at) {
            if (first.passes(text_[at]) && final.passes(text_[at + span]) && matches_at(at))
                return at;
        }
        return npos;
    }

#if defined(__SSE2__)
    // next_filtered from `at` on, sixteen places at a time; at least sixteen places remain.
    // Without folded letters among the two bytes tested, the tests are plain comparisons.
    template <bool kFolds>
    std::size_t next_in_blocks(std::size_t at, ByteTest first, ByteTest final) const {
        const std::size_t last_place = text_.size() - sought_.size();
        const std::size_t span = sought_.size() - 1;
        const __m128i first_value = _mm_set1_epi8(static_cast<char>(first.value));
        const __m128i final_value = _mm_set1_epi8(static_cast<char>(final.value));
        const __m128i first_bit = _mm_set1_epi8(static_cast<char>(first.fold_bit));
        const __m128i final_bit = _mm_set1_epi8(static_cast<char>(final.fold_bit));
        // The places of sixteen from `place` that fit, one bit each.
        auto fitting = [&](std::size_t place) {
            const char* block = text_.data() + place;
            __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + span));
            if constexpr (kFolds) {
                heads = _mm_or_si128(heads, first_bit);
                tails = _mm_or_si128(tails, final_bit);
            }
            __m128i fit = _mm_and_si128(_mm_cmpeq_epi8(heads, first_value),
                                        _mm_cmpeq_epi8(tails, final_value));
            return static_cast<unsigned>(_mm_movemask_epi8(fit));
        };
        auto first_match = [&](std::size_t place, unsigned mask) {
            for (; mask != 0; mask &= mask - 1) {
                std::size_t candidate = place + static_cast<std::size_t>(std::countr_zero(mask));
                if (matches_at(candidate)) return candidate;
            }
            return npos;
        };
        const std::size_t last_block = last_place - 15;
        // Two blocks a step while both fit, their masks tested as one.
        for (; last_block >= 16 && at <= last_block - 16; at += 32) {
            if (unsigned mask = fitting(at) | fitting(at + 16) << 16) {
                if (std::size_t found = first_match(at, mask); found != npos) return found;
            }
        }
        for (; at <= last_block; at += 16) {
            if (unsigned mask = fitting(at)) {
                if (std::size_t found = first_match(at, mask); found != npos) return found;
            }
        }
        // The places left are fewer than sixteen: one block ending at the last place covers
        // them, its places already tested masked off.
        if (at > last_place) return npos;
        return first_match(last_block, fitting(last_block) & (0xFFFFu << (at - last_block)));
    }
#endif

    static constexpr std::size_t kFilteredSize = 32;

    TextView text_;
    TextView sought_;
    bool ignore_case_;
    std::size_t known_start_ = 0;
#if defined(__SSE2__)
    // Made for the first candidate that needs it, so a search without candidates never pays.
    mutable std::optional<WideTest> wide_test_;
#endif
};

}  // namespace

int find_text(TextView text, TextView sought, int start, bool ignore_case) {
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= text.size()) return -1;
    // An empty sought text is found at the first byte, not at the start: callers rely on it.
    if (sought.empty()) return 1;
    std::size_t found = Finder(text, sought, ignore_case).next(from);
    return found == npos ? -1 : static_cast<int>(found + 1);
}

Text replace_text(TextView text, TextView sought, TextView replacement, bool case_sensitive) {
    if (text.empty() || sought.empty()) return Text(text);
    Finder finder(text, sought, !case_sensitive);
    std::size_t found = finder.next(0);
    if (found == npos) return Text(text);
    // The result is about as long as the text: one allocation instead of a doubling series.
    Text result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (; found != npos; found = finder.next(copied)) {
        result.append(text.substr(copied, found - copied));
        result.append(replacement);
        copied = found + sought.size();
        if (copied >= text.size()) break;
    }
    if (copied < text.size()) result.append(text.substr(copied));
    return result;
}

TextArray split_text(TextView text, TextView delimiter) {
    TextArray pieces;
    if (text.empty()) return pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    Finder finder(text, delimiter, false);
    std::size_t piece_start = 0;
    for (std::size_t found = finder.next(0); found != npos; found = finder.next(piece_start)) {
        pieces.emplace_back(text.substr(piece_start, found - piece_start));
        piece_start = found + delimiter.size();
        if (piece_start >= text.size()) break;
    }
    if (piece_start < text.size()) pieces.emplace_back(text.substr(piece_start));
    return pieces;
}

}  // namespace tovmira
