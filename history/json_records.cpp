#include "history/json_records.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "text/dates.h"

namespace tovmira {
namespace {

// Reads one JSON value (RFC 8259) from the start of a text, spaces before it skipped, and tells
// `handler` what it meets in order, as an event parser does: start_object, key, end_object,
// start_array, end_array, and the scalars null_value, boolean, number (every number as a double)
// and string (escapes decoded). Strings must be well-formed UTF-8 without control characters;
// what follows the value is not looked at. Nesting takes a bit per level and no stack, however
// deep. Returns true when the value was read whole and every event returned true.
//   JsonEvents<RecordReader>(json, reader).read();
template <class Handler>
class JsonEvents {
  public:
    JsonEvents(std::string_view json, Handler& handler)
        : at_(json.data()), end_(json.data() + json.size()), handler_(handler) {}

    bool read() {
        enum class Next { value, value_or_array_end, key, key_or_object_end, after_value };
        Next next = Next::value;
        for (;;) {
            skip_spaces();
            switch (next) {
                case Next::value_or_array_end:
                    if (at_ < end_ && *at_ == ']') {
                        if (!close(false)) return false;
                        next = Next::after_value;
                        break;
                    }
                    [[fallthrough]];
                case Next::value:
                    if (at_ == end_) return false;
                    if (*at_ == '{') {
                        ++at_;
                        if (!handler_.start_object()) return false;
                        open_.push_back(true);
                        next = Next::key_or_object_end;
                    } else if (*at_ == '[') {
                        ++at_;
                        if (!handler_.start_array()) return false;
                        open_.push_back(false);
                        next = Next::value_or_array_end;
                    } else {
                        if (!scalar()) return false;
                        next = Next::after_value;
                    }
                    break;
                case Next::key_or_object_end:
                    if (at_ < end_ && *at_ == '}') {
                        if (!close(true)) return false;
                        next = Next::after_value;
                        break;
                    }
                    [[fallthrough]];
                case Next::key: {
                    std::string_view name;
                    if (at_ == end_ || *at_ != '"' || !string(name, key_scratch_) ||
                        !handler_.key(name))
                        return false;
                    skip_spaces();
                    if (at_ == end_ || *at_ != ':') return false;
                    ++at_;
                    next = Next::value;
                    break;
                }
                case Next::after_value:
                    // One whole value read: what follows it is not looked at.
                    if (open_.empty()) return true;
                    if (at_ == end_) return false;
                    if (*at_ == ',') {
                        ++at_;
                        next = open_.back() ? Next::key : Next::value;
                    } else if (!close(open_.back())) {
                        return false;
                    }
                    break;
            }
        }
    }

  private:
    void skip_spaces() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // The '}' or ']' that closes the innermost container, which is an object or not.
    bool close(bool object) {
        if (at_ == end_ || *at_ != (object ? '}' : ']') || open_.empty() || open_.back() != object)
            return false;
        ++at_;
        open_.pop_back();
        return object ? handler_.end_object() : handler_.end_array();
    }

    bool scalar() {
        switch (*at_) {
            case '"': {
                std::string_view text;
                return string(text, scratch_) && handler_.string(text);
            }
            case 't':
                return literal("true") && handler_.boolean(true);
            case 'f':
                return literal("false") && handler_.boolean(false);
            case 'n':
                return literal("null") && handler_.null_value();
            default:
                return number();
        }
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        const char* start = at_;
        if (at_ < end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !is_digit(*at_)) return false;
        if (*at_++ != '0')
            while (at_ < end_ && is_digit(*at_)) ++at_;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !is_digit(*at_)) return false;
            while (at_ < end_ && is_digit(*at_)) ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !is_digit(*at_)) return false;
            while (at_ < end_ && is_digit(*at_)) ++at_;
        }
        double value = 0;
        if (exact_value(start, value)) return handler_.number(value);
        auto [stop, error] = std::from_chars(start, at_, value);
        if (error == std::errc::result_out_of_range) {
            // Beyond a double's range: what strtod makes of it (an infinity, or a zero).
            const std::string copy(start, at_);
            value = std::strtod(copy.c_str(), nullptr);
        } else if (error != std::errc() || stop != at_) {
            return false;
        }
        return handler_.number(value);
    }

    // The number from `start` to at_ (well-formed) when its digits and exponent are few enough
    // for one exact division or multiplication, which then rounds as the full conversion would
    // (Clinger's fast path): true with `value` set. The history's numbers all take this path.
    bool exact_value(const char* start, double& value) const {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char* p = start;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::uint64_t digits = 0;
        int count = 0, scale = 0;
        for (; p < at_ && is_digit(*p); ++p, ++count) digits = digits * 10 + (*p - '0');
        if (p < at_ && *p == '.')
            for (++p; p < at_ && is_digit(*p); ++p, ++count, --scale)
                digits = digits * 10 + (*p - '0');
        if (p != at_ || count > 15) return false;  // an exponent, or too many digits
        if (scale < -22) return false;
        value = static_cast<double>(digits);
        if (scale < 0) value /= powers[-scale];
        if (negative) value = -value;
        return true;
    }

    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u"; -1 when they are not.
    int unit() {
        if (end_ - at_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit(*at_++);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    static void append_utf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // The escape after a backslash, decoded onto `out`.
    bool escape(std::string& out) {
        if (at_ == end_) return false;
        switch (*at_++) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int first = unit();
        if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return false;
        char32_t c = static_cast<char32_t>(first);
        if (first >= 0xD800 && first <= 0xDBFF) {
            // A high surrogate is one half of a pair: "\u" and the low one follow.
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            const int second = unit();
            if (second < 0xDC00 || second > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + static_cast<char32_t>(second - 0xDC00);
        }
        append_utf8(out, c);
        return true;
    }

    // Steps over one well-formed UTF-8 sequence of two to four bytes (RFC 3629).
    bool utf8_sequence() {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (end_ - at_ < length || byte(1) < low || byte(1) > high) return false;
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        at_ += length;
        return true;
    }

    // Whether a byte in a string is other than a plain ASCII character: the closing quote, a
    // backslash, a control character or the start of a multi-byte character.
    static bool special(unsigned char c) {
        static constexpr auto table = [] {
            std::array<bool, 256> special{};
            for (int c = 0; c < 256; ++c)
                special[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
            return special;
        }();
        return table[c];
    }

    // The string at at_ (its opening quote); `text` is its content, escapes decoded: a view of
    // the input when it holds no escape, else of `decoded`, valid until its next use.
    bool string(std::string_view& text, std::string& decoded) {
        const char* start = ++at_;
        bool escaped = false;
        for (;;) {
            while (at_ < end_ && !special(static_cast<unsigned char>(*at_))) ++at_;
            if (at_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                // The text since the last escape, then the escape decoded.
                if (escaped) {
                    decoded.append(start, at_);
                } else {
                    decoded.assign(start, at_);
                    escaped = true;
                }
                ++at_;
                if (!escape(decoded)) return false;
                start = at_;
            } else if (!utf8_sequence()) {
                return false;
            }
        }
        if (escaped) {
            decoded.append(start, at_);
            text = decoded;
        } else {
            text = std::string_view(start, static_cast<std::size_t>(at_ - start));
        }
        ++at_;
        return true;
    }

    const char* at_;
    const char* end_;
    Handler& handler_;
    std::vector<bool> open_;   // the open containers, innermost last: true for an object
    std::string scratch_;      // the last value string that held an escape, decoded
    std::string key_scratch_;  // the last key that held an escape, decoded
};

// What an object or array being read is to the reader.
enum class Role { root, data, list, record, other };

struct Frame {
    Role role;
    // The member being read, for objects: valid until the next key (JsonEvents keeps a key that
    // held an escape until then).
    std::string_view key;
};

// A scalar as the reader sees it: a number, a text, or nothing usable (null, true, false).
struct Scalar {
    std::optional<double> number = std::nullopt;
    std::string_view text = {};
    bool is_text = false;
};

// Follows the parser's events, keeps one frame per open container and reads the few members the
// shape names. Returning false from an event stops the parse.
class RecordReader {
  public:
    RecordReader(const RecordShape& shape, JsonRecords& out) : shape_(shape), out_(out) {}

    bool null_value() { return scalar({}); }
    bool boolean(bool) { return scalar({}); }
    bool number(double value) { return scalar({.number = value}); }
    bool string(std::string_view value) { return scalar({.text = value, .is_text = true}); }

    bool start_object() {
        if (!enter(opened(true))) return true;
        if (frames_.back().role == Role::record) {
            record_ = DayRecord{};
            record_changed_ = false;
        }
        return true;
    }
    bool key(std::string_view name) {
        if (ignored_depth_ == 0) frames_.back().key = name;
        return true;
    }
    bool end_object() {
        if (leave_ignored()) return true;
        if (frames_.back().role == Role::record) {
            out_.records.push_back(record_changed_ ? record_of_change(record_.day, change_)
                                                   : record_);
        }
        frames_.pop_back();
        return true;
    }
    bool start_array() {
        if (enter(opened(false)) && frames_.back().role == Role::list) out_.found_list = true;
        return true;
    }
    bool end_array() {
        if (!leave_ignored()) frames_.pop_back();
        return true;
    }

  private:
    // A container opens: it gets a frame when the reader needs to know what is inside it, else
    // it and everything in it are only counted, so that nesting costs no memory however deep.
    // Returns whether it got a frame.
    bool enter(Role role) {
        if (ignored_depth_ > 0 || role == Role::other) {
            ++ignored_depth_;
            return false;
        }
        frames_.push_back({role, {}});
        return true;
    }

    // A container closes: true when it was one of the counted ones.
    bool leave_ignored() {
        if (ignored_depth_ == 0) return false;
        --ignored_depth_;
        return true;
    }

    // The role of a container that opens inside the current one.
    Role opened(bool is_object) const {
        if (ignored_depth_ > 0) return Role::other;
        if (frames_.empty()) {
            if (shape_.data_key.empty()) return is_object ? Role::other : Role::list;
            return is_object ? Role::root : Role::other;
        }
        const Frame& parent = frames_.back();
        switch (parent.role) {
            case Role::root:
                if (is_object && parent.key == shape_.data_key) return Role::data;
                break;
            case Role::data:
                if (!is_object && parent.key == shape_.list_key) return Role::list;
                break;
            case Role::list:
                if (is_object) return Role::record;
                break;
            default:
                break;
        }
        return Role::other;
    }

    bool scalar(const Scalar& value) {
        if (frames_.empty() || ignored_depth_ > 0) return true;
        const Frame& frame = frames_.back();
        if (frame.role == Role::record) {
            if (frame.key == shape_.date_key) read_date(value);
            if (frame.key == shape_.change_key) read_change(value);
        } else if (frame.role == Role::root) {
            if (frame.key == "ErrCode") out_.error_code = number_of(value);
            if (frame.key == "TotalCount") out_.total_count = number_of(value);
        } else if (frame.role == Role::data && frame.key == "FundType" && value.is_text) {
            out_.fund_type = value.text;
        }
        return true;
    }

    // A number, or a text that holds one.
    static std::optional<double> number_of(const Scalar& value) {
        if (value.is_text) return change_of_text(value.text);
        return value.number;
    }

    void read_date(const Scalar& value) {
        if (shape_.date_in_milliseconds) {
            std::optional<double> milliseconds = number_of(value);
            record_.day = milliseconds ? day_of_beijing_milliseconds(*milliseconds) : no_day;
        } else {
            record_.day = value.is_text ? day_of_date(text_to_date(value.text)) : no_day;
        }
    }

    void read_change(const Scalar& value) {
        std::optional<double> change = number_of(value);
        record_changed_ = change.has_value();
        if (change) change_ = *change;
    }

    const RecordShape& shape_;
    JsonRecords& out_;
    std::vector<Frame> frames_;  // at most four: root, data, list, record
    std::size_t ignored_depth_ = 0;
    DayRecord record_;
    bool record_changed_ = false;
    double change_ = 0;
};

// Takes the first string value and stops.
class StringReader {
  public:
    std::optional<std::string> value;

    bool null_value() { return false; }
    bool boolean(bool) { return false; }
    bool number(double) { return false; }
    bool string(std::string_view text) {
        value = std::string(text);
        return true;
    }
    bool start_object() { return false; }
    bool key(std::string_view) { return false; }
    bool end_object() { return false; }
    bool start_array() { return false; }
    bool end_array() { return false; }
};

bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

}  // namespace

JsonRecords read_json_records(std::string_view json, const RecordShape& shape) {
    JsonRecords out;
    RecordReader reader(shape, out);
    out.parsed = JsonEvents<RecordReader>(json, reader).read();
    return out;
}

std::optional<std::string> read_json_string(std::string_view json) {
    StringReader reader;
    if (!JsonEvents<StringReader>(json, reader).read()) return std::nullopt;
    return std::move(reader.value);
}

std::size_t script_value_at(std::string_view script, std::string_view name) {
    for (std::size_t at = script.find(name); at != std::string_view::npos;
         at = script.find(name, at + 1)) {
        if (at > 0 && is_name_byte(script[at - 1])) continue;
        std::size_t after = at + name.size();
        while (after < script.size() && (script[after] == ' ' || script[after] == '\t')) ++after;
        if (after < script.size() && script[after] == '=') return after + 1;
    }
    return std::string_view::npos;
}

}  // namespace tovmira
