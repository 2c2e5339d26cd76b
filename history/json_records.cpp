#include "history/json_records.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "text/dates.h"

namespace tovmira {
namespace {

using Json = nlohmann::json;

// What an object or array being read is to the reader.
enum class Role { root, data, list, record, other };

struct Frame {
    Role role;
    std::string key;  // the member being read, for objects
};

// A scalar as the reader sees it: a number, a text, or nothing usable (null, true, false).
struct Scalar {
    std::optional<double> number = std::nullopt;
    std::string_view text = {};
    bool is_text = false;
};

// Follows the parser's events, keeps one frame per open container and reads the few members the
// shape names. Returning false from an event stops the parse.
class RecordReader final : public nlohmann::json_sax<Json> {
  public:
    RecordReader(const RecordShape& shape, JsonRecords& out) : shape_(shape), out_(out) {}

    bool null() override { return scalar({}); }
    bool boolean(bool) override { return scalar({}); }
    bool number_integer(number_integer_t value) override {
        return scalar({.number = static_cast<double>(value)});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return scalar({.number = static_cast<double>(value)});
    }
    bool number_float(number_float_t value, const string_t&) override {
        return scalar({.number = value});
    }
    bool string(string_t& value) override { return scalar({.text = value, .is_text = true}); }
    bool binary(binary_t&) override { return scalar({}); }

    bool start_object(std::size_t) override {
        if (!enter(opened(true))) return true;
        if (frames_.back().role == Role::record) {
            record_ = DayRecord{};
            record_changed_ = false;
        }
        return true;
    }
    bool key(string_t& name) override {
        if (ignored_depth_ == 0) frames_.back().key = name;
        return true;
    }
    bool end_object() override {
        if (leave_ignored()) return true;
        if (frames_.back().role == Role::record) {
            out_.records.push_back(record_changed_ ? record_of_change(record_.day, change_)
                                                   : record_);
        }
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (enter(opened(false)) && frames_.back().role == Role::list) out_.found_list = true;
        return true;
    }
    bool end_array() override {
        if (!leave_ignored()) frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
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
class StringReader final : public nlohmann::json_sax<Json> {
  public:
    std::optional<std::string> value;

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t) override { return false; }
    bool number_unsigned(number_unsigned_t) override { return false; }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool string(string_t& text) override {
        value = std::move(text);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return false; }
    bool key(string_t&) override { return false; }
    bool end_object() override { return false; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

}  // namespace

JsonRecords read_json_records(std::string_view json, const RecordShape& shape) {
    JsonRecords out;
    RecordReader reader(shape, out);
    out.parsed =
        Json::sax_parse(json.begin(), json.end(), &reader, nlohmann::json::input_format_t::json,
                        /*strict=*/false);
    return out;
}

std::optional<std::string> read_json_string(std::string_view json) {
    StringReader reader;
    if (!Json::sax_parse(json.begin(), json.end(), &reader, nlohmann::json::input_format_t::json,
                         /*strict=*/false))
        return std::nullopt;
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
