// Fuzzes merge_cookies against the merge written out step by step over plain lists: received
// items first and in order, held items of new names after them, deleted items dropped, exact
// repeats removed. The result holds no space but those of its "; " joins, no item twice and no
// deleted item, and both of the caller's texts are updated.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "http/cookies.h"
#include "text/find.h"
#include "text/spaces.h"

using namespace tovmira;
using tovmira::fuzz::character_starts;

namespace {

Text without_zeros(std::string_view bytes) {
    Text text;
    for (char c : bytes)
        if (c != '\0') text += c;
    return text;
}

std::string reference_name(std::string_view item) {
    int equals = find_text(item, "=");
    return std::string(trim_spaces(equals == -1 ? item : item.substr(0, equals - 1)));
}

// The merge as a walk over lists, each lookup a linear search.
std::string reference_merge(std::string_view held, std::string_view received) {
    Text held_text = remove_spaces(held), received_text = remove_spaces(received);
    std::vector<std::string> list;
    for (const Text& item : split_text(received_text, ";")) list.emplace_back(item);
    for (const Text& item : split_text(held_text, ";")) {
        std::string name = reference_name(item);
        bool known = false;
        for (const std::string& other : list) known = known || reference_name(other) == name;
        if (!known) list.emplace_back(item);
    }
    std::string output;
    for (const std::string& item : list) {
        if (item.size() >= 8 && item.compare(item.size() - 8, 8, "=deleted") == 0) continue;
        output += item;
        output += "; ";
    }
    output.resize(output.size() >= 2 ? output.size() - 2 : 0);

    std::vector<std::string> seen;
    std::string unique;
    for (const Text& part : split_text(output, "; ")) {
        bool repeat = false;
        for (const std::string& other : seen) repeat = repeat || other == std::string_view(part);
        if (repeat) continue;
        seen.emplace_back(part);
        unique += part;
        unique += "; ";
    }
    unique.resize(unique.size() >= 2 ? unique.size() - 2 : 0);
    return unique;
}

// Every space at a character start of `merged` is the space of a "; " join, and there is no
// full-width space at all.
void check_spaces_only_in_joins(std::string_view merged) {
    std::vector<bool> starts = character_starts(merged);
    for (std::size_t at = 0; at < merged.size(); ++at) {
        if (!starts[at]) continue;
        bool full_width = at + 1 < merged.size() &&
                          static_cast<unsigned char>(merged[at]) == 0xA1 &&
                          static_cast<unsigned char>(merged[at + 1]) == 0xA1;
        FUZZ_CHECK(!full_width);
        if (merged[at] == ' ') FUZZ_CHECK(at > 0 && starts[at - 1] && merged[at - 1] == ';');
    }
}

}  // namespace

// Input: the held cookie text and the received one, cut at the byte pair FF 00.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parts = tovmira::fuzz::split_input(data, size, 2);
    Text held = without_zeros(parts[0]);
    Text received = without_zeros(parts[1]);
    const Text held_before = held, received_before = received;

    Text merged = merge_cookies(held, received);
    FUZZ_CHECK(std::string_view(merged) == reference_merge(held_before, received_before));
    FUZZ_CHECK(held == merged);
    FUZZ_CHECK(received == remove_spaces(received_before));
    check_spaces_only_in_joins(merged);

    std::set<Text> seen;
    for (const Text& item : split_text(merged, "; ")) {
        FUZZ_CHECK(seen.insert(item).second);
        FUZZ_CHECK(!item.ends_with("=deleted"));
    }
    // Every received item that is not a deletion is in the result.
    for (const Text& item : split_text(received, ";"))
        if (!item.ends_with("=deleted")) FUZZ_CHECK(item.empty() || seen.count(item) == 1);

    FUZZ_CHECK(std::string_view(cookie_name(held_before)) == reference_name(held_before));
    TextArray list = split_text(received, ";");
    Text name = cookie_name(held_before);
    bool has = false;
    for (const Text& item : list) has = has || cookie_name(item) == name;
    FUZZ_CHECK(has_cookie_name(list, name) == has);
    int index = -1;
    for (std::size_t i = 0; i < list.size() && index == -1; ++i)
        if (list[i] == held_before) index = static_cast<int>(i) + 1;
    FUZZ_CHECK(index_in_list(list, held_before) == index);
    return 0;
}
