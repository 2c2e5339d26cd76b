#include "regex/regex_object.h"

#include <vector>

#include "regex/automation_windows.h"
#include "regex/unit_offsets.h"
#include "text/find.h"
#include "text/gbk_literal.h"

// RegexObject on the system's "VBScript.RegExp" component, reached by late binding. Each object
// holds the thread's COM apartment from construction to destruction.
namespace tovmira {
namespace {

TextView up_to_zero(TextView text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

struct RegexObject::Search {
    ComApartment apartment;  // first in, last out: released after every reference below
    DispatchRef regexp;
    DispatchRef matches;
    Text subject;
    Variant subject_string;
    // Byte offset of every UTF-16 unit of the subject, and the subject's length last: the
    // component counts characters, the program bytes.
    std::vector<std::size_t> byte_offsets;

    DispatchRef match(int match_index) const {
        if (!matches || match_index < 1) return DispatchRef();
        return dispatch_get(matches.get(), L"Item", {Variant::of_int(match_index - 1).value()})
            .object();
    }
    // The byte offset of match `match`, from the character index the component gives.
    int byte_position(IDispatch* match) const {
        int first = dispatch_get(match, L"FirstIndex").number();
        if (first < 0) return -2;
        std::size_t unit = static_cast<std::size_t>(first);
        return static_cast<int>(unit < byte_offsets.size() ? byte_offsets[unit] : subject.size());
    }
};

RegexObject::RegexObject() : search_(std::make_unique<Search>()) {}
RegexObject::~RegexObject() = default;

bool RegexObject::create(TextView pattern, TextView subject, bool case_sensitive, bool multiline,
                         bool global, bool expand_quote_placeholder) {
    Search& search = *search_;
    search.regexp.reset();
    search.matches.reset();
    pattern = up_to_zero(pattern);
    subject = up_to_zero(subject);
    search.regexp = create_object(L"VBScript.RegExp");
    IDispatch* regexp = search.regexp.get();
    dispatch_put(regexp, L"IgnoreCase", Variant::of_bool(!case_sensitive));
    dispatch_put(regexp, L"Multiline", Variant::of_bool(multiline));
    dispatch_put(regexp, L"Global", Variant::of_bool(global));
    Text in_force =
        expand_quote_placeholder ? replace_text(pattern, "#引号"_gbk, "\"", true) : Text(pattern);
    dispatch_put(regexp, L"Pattern", Variant::of_text(in_force));
    search.subject = Text(subject);
    search.subject_string = Variant::of_text(subject);
    search.byte_offsets = byte_offsets_of_units(subject);
    search.matches = dispatch_call(regexp, L"Execute", {search.subject_string.value()}).object();
    return static_cast<bool>(search.matches);
}

Text RegexObject::pattern_text() const {
    return dispatch_get(search_->regexp.get(), L"Pattern").text();
}

Text RegexObject::replace(TextView replacement) const {
    if (!search_->matches) return Text();
    Variant with = Variant::of_text(up_to_zero(replacement));
    return dispatch_call(search_->regexp.get(), L"Replace",
                         {search_->subject_string.value(), with.value()})
        .text();
}

int RegexObject::match_count() const {
    return dispatch_get(search_->matches.get(), L"Count").number();
}

Text RegexObject::match_text(int match_index, int* position) const {
    if (position != nullptr) *position = -2;
    DispatchRef match = search_->match(match_index);
    if (!match) return Text();
    Text text = dispatch_get(match.get(), L"Value").text();
    if (position != nullptr) *position = search_->byte_position(match.get());
    return text;
}

Text RegexObject::submatch_text(int match_index, int group_index, int* position) const {
    if (position != nullptr) *position = -2;
    DispatchRef match = search_->match(match_index);
    if (!match || group_index < 1) return Text();
    DispatchRef groups = dispatch_get(match.get(), L"SubMatches").object();
    Variant group = dispatch_get(groups.get(), L"Item", {Variant::of_int(group_index - 1).value()});
    // A group that took no part is an empty variant, one that matched nothing an empty string.
    if (group.empty()) return Text();
    Text text = group.text();
    if (position != nullptr) {
        // Groups carry no index of their own: the group is looked for in the subject from the
        // start of its match, the first place its text stands there.
        int start = search_->byte_position(match.get());
        *position = find_text(search_->subject, text, start + 1) - 1;
    }
    return text;
}

int RegexObject::submatch_count() const {
    DispatchRef first = search_->match(1);
    DispatchRef groups = dispatch_get(first.get(), L"SubMatches").object();
    return dispatch_get(groups.get(), L"Count").number();
}

}  // namespace tovmira
