#include "http/charset.h"

#include <algorithm>
#include <string_view>

#include "regex/regex_object.h"
#include "text/ascii.h"

// Finding the character set a page declares: "<meta ... charset=NAME>" in its first bytes.
namespace tovmira {
namespace {

constexpr TextView kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";

// Whether `subject` holds "<meta" in any letter case, at any byte. No character outside ASCII
// matches those letters when case is ignored, so a subject without them cannot match the
// pattern; a trail byte that looks like one only costs the full search. Each '<' is found by a
// byte search and the four letters after it compared.
bool may_declare(TextView subject) {
    constexpr std::string_view letters = "meta";
    for (std::size_t open = subject.find('<'); open != TextView::npos;
         open = subject.find('<', open + 1)) {
        const TextView after = subject.substr(open + 1, letters.size());
        if (after.size() == letters.size() &&
            std::equal(letters.begin(), letters.end(), after.begin(),
                       [](char letter, char byte) { return ascii_lower(byte) == letter; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Text> declared_charset(TextView body_text) {
    const TextView subject = body_text.substr(0, kDeclarationReach);
    // Most pages declare nothing: the search would find nothing, so it need not run.
    if (!may_declare(subject)) return Text();
    RegexObject regex;
    if (!regex.create(kCharsetPattern, subject)) {
        return std::nullopt;
    }
    return regex.submatch_text(1, 1);
}

}  // namespace tovmira
